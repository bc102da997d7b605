#include "probes/WidgetTree.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVector>
#include <qcustomplot.h>

namespace {
QString Escaped(QString text) { return text.replace('\t', ' ').replace('\n', ' '); }

// Kind and caption of a widget; leaf kinds have their own insides, which are not dumped.
QString KindOf(QWidget* w, QString& text, bool& leaf)
{
    leaf = true;
    if (qobject_cast<QCustomPlot*>(w))
        return "plot";
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        QStringList captions;
        if (QAbstractItemModel* model = view->model())
            for (int c = 0; c < model->columnCount(); ++c)
                captions << model->headerData(c, Qt::Horizontal).toString();
        text = captions.join('|');
        return "table";
    }
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
        QStringList captions;
        for (int i = 0; i < bar->count(); ++i)
            captions << bar->tabText(i);
        text = captions.join('|');
        return "tabbar";
    }
    if (qobject_cast<QComboBox*>(w))
        return "combo";
    if (qobject_cast<QLineEdit*>(w))
        return "edit";
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        text = check->text();
        return "check";
    }
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        text = radio->text();
        return "radio";
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
        return "button";
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
        return "label";
    }
    if (qobject_cast<QStatusBar*>(w)) {
        leaf = false;
        return "statusbar";
    }
    leaf = false;
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        text = group->title();
        return "group";
    }
    if (auto* frame = qobject_cast<QFrame*>(w)) {
        text = QString::number(int(frame->frameShape()));
        return "frame";
    }
    return "widget";
}

void Dump(QWidget* w, int depth, QString& out)
{
    QString text;
    bool leaf = false;
    const QString kind = depth == 0 ? QString("window") : KindOf(w, text, leaf);
    const QRect g = depth == 0 ? QRect(QPoint(), w->size()) : w->geometry();
    out += QString("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
               .arg(depth).arg(kind).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(Escaped(text));
    if (leaf)
        return;
    for (QObject* child : w->children()) {
        auto* cw = qobject_cast<QWidget*>(child);
        if (cw && !cw->isWindow() && cw->isVisibleTo(w))
            Dump(cw, depth + 1, out);
    }
}

QWidget* Make(const QString& kind, const QString& text, QWidget* parent)
{
    if (kind == "plot")
        return new QCustomPlot(parent);
    if (kind == "table") {
        auto* view = new QTableView(parent);
        const QStringList captions = text.split('|', Qt::SkipEmptyParts);
        auto* model = new QStandardItemModel(0, int(captions.size()), view);
        model->setHorizontalHeaderLabels(captions);
        view->setModel(model);
        return view;
    }
    if (kind == "tabbar") {
        auto* bar = new QTabBar(parent);
        for (const QString& caption : text.split('|'))
            bar->addTab(caption);
        return bar;
    }
    if (kind == "combo")
        return new QComboBox(parent);
    if (kind == "edit")
        return new QLineEdit(parent);
    if (kind == "check")
        return new QCheckBox(text, parent);
    if (kind == "radio")
        return new QRadioButton(text, parent);
    if (kind == "button")
        return new QPushButton(text, parent);
    if (kind == "label")
        return new QLabel(text, parent);
    if (kind == "group")
        return new QGroupBox(text, parent);
    if (kind == "statusbar")
        return new QStatusBar(parent);
    if (kind == "frame") {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Shape(text.toInt()));
        return frame;
    }
    return new QWidget(parent);
}
} // namespace

QString DumpWidgetTree(QWidget* window)
{
    // A look of our own is a proxy over one of Qt's styles: the baseline takes that style.
    QStyle* style = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(style))
        style = proxy->baseStyle();
    QString out = "style " + style->name() + "\n";
    Dump(window, 0, out);
    return out;
}

QWidget* BuildWidgetTree(const QString& dump)
{
    QWidget* window = nullptr;
    QVector<QWidget*> parents; // the last widget built at each depth
    for (const QString& line : dump.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("style ")) {
            QApplication::setStyle(line.mid(6));
            continue;
        }
        const QStringList f = line.split('\t');
        if (f.size() < 7)
            continue;
        const int depth = f[0].toInt();
        const QRect g(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        QWidget* w = nullptr;
        if (depth == 0) {
            window = new QMainWindow;
            window->resize(g.size());
            w = window;
        } else {
            if (depth > parents.size())
                continue;
            w = Make(f[1], f[6], parents[depth - 1]);
            w->setGeometry(g);
        }
        parents.resize(depth + 1);
        parents[depth] = w;
    }
    return window;
}

QWidget* BuildEmptyWindow(const QString& dump)
{
    for (const QString& line : dump.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        if (f.size() >= 7 && f[0] == QLatin1String("0")) {
            auto* window = new QWidget;
            window->resize(f[4].toInt(), f[5].toInt());
            return window;
        }
    }
    return nullptr;
}
