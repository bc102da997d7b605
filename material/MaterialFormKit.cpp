#include "material/MaterialFormKit.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "data/CvnQuery.h"
#include <QGridLayout>
#include <QKeySequence>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

TQueryCloser::~TQueryCloser()
{
    if (FQuery)
        FQuery->Close();
}

TCvnChart* CreateMaterialChart(QWidget* page, const QString& name, const QString& title, const QString& bottomTitle,
                               const QString& leftTitle)
{
    auto* chart = new TCvnChart(page);
    chart->setObjectName(name);
    chart->SetTitle(title);
    chart->SetAxisTitle(TChartAxis::caBottom, bottomTitle);
    chart->SetAxisTitle(TChartAxis::caLeft, leftTitle);
    chart->setMouseTracking(true);
    chart->setMinimumSize(360, 260);
    return chart;
}

TQelNumEdit* AddNumberField(QGridLayout* grid, QWidget* parent, const QString& name, const QString& caption,
                            int decimals, bool readOnly, QLabel** captionLabel, const QString& labelName)
{
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, parent);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    auto* edit = new TQelNumEdit(parent);
    edit->setObjectName(name);
    edit->SetDecimals(decimals);
    edit->setReadOnly(readOnly);
    edit->SetValue(0);
    edit->setMinimumWidth(90);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    if (captionLabel)
        *captionLabel = label;
    return edit;
}

void MakeDefaultButton(QWidget* page, QPushButton* button)
{
    button->setDefault(true);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), page);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    }
}

QString ListEntryText(const QString& stored)
{
    QString text = stored.trimmed();
    if (text.endsWith(QLatin1String(".0")) && !text.contains(u'e', Qt::CaseInsensitive))
        text.chop(2);
    return text;
}

namespace {
// A press on the list's viewport starts a new click; the click signal after it must then run the handler
// only when the press did not already change the selection (and so ran it).
class TListClickFilter : public QObject
{
public:
    TListClickFilter(QListWidget* list, std::function<void()> handler)
        : QObject(list), FList(list), FHandler(std::move(handler))
    {
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::itemSelectionChanged, this, [this] {
            if (FList->selectedItems().isEmpty())
                return;
            FHandledByPress = true;
            FHandler();
        });
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
            const bool handled = FHandledByPress;
            FHandledByPress = false;
            if (!handled)
                FHandler();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            FHandledByPress = false;
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget* FList;
    std::function<void()> FHandler;
    bool FHandledByPress = false;
};
} // namespace

void ConnectListClick(QListWidget* list, std::function<void()> handler)
{
    new TListClickFilter(list, std::move(handler));
}
