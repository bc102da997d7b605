// Tab "Input data used for calculations": the chosen core's default data, assembling a user core from n
// catalogue cores, and the editable table of user cores.
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "compute/PlatformSeams.h"
#include "controls/BusyCursor.h"
#include "controls/ScriptLabel.h"
#include "forms/FieldRows.h"
#include "core/UserCoreGrid.h"
#include "core/UserCoreModel.h"
#include "data/UserCores.h"
#include "design/MasDocument.h"
#include "core/tsDataOverview.h"
#include "core/fCoreForm.h"
#include "data/uDataModule.h"
#include "forms/MessageDialogs.h"
#include "export/SpreadsheetWriter.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Decoration of the assembling group: three E cores stacked side by side, as n cores are assembled.
class TCoreStackPicture : public QWidget
{
public:
    explicit TCoreStackPicture(QWidget* parent) : QWidget(parent) { setFixedSize(124, 112); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ferrite(92, 96, 104);
        const QColor edge(40, 42, 48);
        // One E core seen from the front: back plate and three legs; the cores are offset in depth.
        for (int i = 2; i >= 0; --i) {
            const QPointF o(4 + i * 16, 12 + (2 - i) * 10);
            QPainterPath e;
            e.addRect(QRectF(o.x(), o.y(), 84, 14));
            e.addRect(QRectF(o.x(), o.y() + 14, 14, 40));
            e.addRect(QRectF(o.x() + 32, o.y() + 14, 20, 40));
            e.addRect(QRectF(o.x() + 70, o.y() + 14, 14, 40));
            p.setPen(QPen(edge, 1.2));
            p.setBrush(ferrite.lighter(100 + i * 18));
            p.drawPath(e.simplified());
        }
        p.setPen(QColor(30, 30, 30));
        p.drawText(QRectF(0, height() - 18, width(), 18), Qt::AlignCenter, QStringLiteral("n = 3"));
    }
};

// Navigator button pictures, drawn so that they look alike on every style.
QIcon NavigatorIcon(char kind)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(30, 70, 160);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    switch (kind) {
    case 'F': // first: bar and triangle pointing left
        p.drawRect(QRectF(3, 3, 2, 10));
        p.drawPolygon(QPolygonF({QPointF(13, 3), QPointF(13, 13), QPointF(6, 8)}));
        break;
    case 'L': // last
        p.drawRect(QRectF(11, 3, 2, 10));
        p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(3, 13), QPointF(10, 8)}));
        break;
    case 'I': // insert
        p.drawRect(QRectF(7, 2, 2, 12));
        p.drawRect(QRectF(2, 7, 12, 2));
        break;
    case 'D': // delete
        p.setBrush(QColor(170, 30, 30));
        p.drawRect(QRectF(2, 7, 12, 2));
        break;
    case 'P': // post: check mark
        p.setPen(QPen(QColor(20, 130, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case 'C': // cancel: cross
        p.setPen(QPen(QColor(170, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    default:
        break;
    }
    return QIcon(pm);
}

QLineEdit* NewDataField(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    ShowAsResultField(edit);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setMinimumWidth(90);
    edit->setMaximumWidth(120);
    return edit;
}

QLabel* NewScriptLabel(const QString& markup, QWidget* parent, QWidget* buddy)
{
    auto* label = new TScriptLabel(markup, parent);
    label->setBuddy(buddy);
    return label;
}
} // namespace

void TDataOverviewTab::Build()
{
    auto* page = Page();
    auto* columns = NewTabColumns(page);
    auto* left = AddColumn(columns, 10);

    // Core parameters of the chosen core as listed (its default row).
    auto* gbCore = new QGroupBox(QStringLiteral("Core parameters - default data"), page);
    gbCore->setObjectName(QStringLiteral("gbCoreDefaultData"));
    auto* coreGrid = new QGridLayout(gbCore);
    coreGrid->setHorizontalSpacing(12);
    dbedtCoreAe = NewDataField(gbCore, "dbedtCoreAe");
    dbedtCoreAn = NewDataField(gbCore, "dbedtCoreAn");
    dbedtCoreLe = NewDataField(gbCore, "dbedtCoreLe");
    dbedtCoreLn = NewDataField(gbCore, "dbedtCoreLn");
    dbedtCoreVe = NewDataField(gbCore, "dbedtCoreVe");
    dbedtCoreAmin = NewDataField(gbCore, "dbedtCoreAmin");
    const struct {
        const char* label;
        QLineEdit* field;
    } coreFields[] = {
        {"A<sub>e</sub> [mm<sup>2</sup>]", dbedtCoreAe}, {"A<sub>n</sub> [mm<sup>2</sup>]", dbedtCoreAn},
        {"l<sub>e</sub> [mm]", dbedtCoreLe},              {"l<sub>n</sub> [mm]", dbedtCoreLn},
        {"V<sub>e</sub> [mm<sup>3</sup>]", dbedtCoreVe}, {"A<sub>min</sub> [mm<sup>2</sup>]", dbedtCoreAmin},
    };
    // Two columns of three fields.
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const int col = (i % 2) * 2;
        coreGrid->addWidget(NewScriptLabel(QString::fromUtf8(coreFields[i].label), gbCore, coreFields[i].field), row,
                            col, Qt::AlignRight | Qt::AlignVCenter);
        coreGrid->addWidget(coreFields[i].field, row, col + 1);
    }
    left->addWidget(gbCore);

    // Assembling a user core from n cores of the chosen kind.
    acCopyCoreData = NewAction("acCopyCoreData", QStringLiteral("Create user data from selected core"),
                               QString::fromLatin1(CoreDataCategory));
    acRefreshUserData = NewAction("acRefreshUserData", QStringLiteral("Refresh data"),
                                  QString::fromLatin1(CoreDataCategory), QStringLiteral("Refresh data"));
    acExportUserCoreData = NewAction("acExportUserCoreData", QStringLiteral("Export data into Excel"),
                                     QString::fromLatin1(CoreDataCategory));
    connect(acCopyCoreData, &QAction::triggered, this, &TDataOverviewTab::acCopyCoreDataExecute);
    connect(acRefreshUserData, &QAction::triggered, this, &TDataOverviewTab::acRefreshUserDataExecute);
    connect(acExportUserCoreData, &QAction::triggered, this, &TDataOverviewTab::acExportUserCoreDataExecute);
    acImportMasCores = NewAction("acImportMasCores", QStringLiteral("Import MAS core shapes…"),
                                 QStringLiteral("Import"),
                                 QStringLiteral("Add the core shapes of a MAS document as user cores (effective "
                                                "parameters by IEC 60205)"));
    connect(acImportMasCores, &QAction::triggered, this, &TDataOverviewTab::acImportMasCoresExecute);

    auto* gbAssembling = new QGroupBox(QStringLiteral("Core's assembling"), page);
    gbAssembling->setObjectName(QStringLiteral("gbCoreAssembling"));
    auto* asmGrid = new QGridLayout(gbAssembling);
    asmGrid->setVerticalSpacing(8);
    seCoreCnt = new QSpinBox(gbAssembling);
    seCoreCnt->setObjectName(QStringLiteral("seCoreCnt"));
    seCoreCnt->setRange(CoreCountMinimum, CoreCountMaximum);
    seCoreCnt->setValue(1);
    seCoreCnt->setMinimumWidth(90);
    auto* lblCount = new QLabel(QStringLiteral("Core's count for assembling \"n\":"), gbAssembling);
    lblCount->setObjectName(QStringLiteral("lblCoreCnt"));
    lblCount->setBuddy(seCoreCnt);
    mmoAssemblingNote = new QPlainTextEdit(gbAssembling);
    mmoAssemblingNote->setObjectName(QStringLiteral("mmoAssemblingNote"));
    mmoAssemblingNote->setReadOnly(true);
    mmoAssemblingNote->setFocusPolicy(Qt::NoFocus);
    mmoAssemblingNote->setPlainText(QStringLiteral(
        "Note: \n"
        "This \"core's count\" number \"n\"  affects core's parameters following way:\n"
        "1. Result Ae = n * Ae;\n"
        "2. Result Amin = n * Amin;\n"
        "Select desired core and click on button \"Create user data from selected core\"."));
    mmoAssemblingNote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmoAssemblingNote->setFixedHeight(mmoAssemblingNote->fontMetrics().lineSpacing() * 8 + 14);
    mmoAssemblingNote->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The note reads as text on the group box, not as a field: its viewport paints no background of its own, so
    // that the group box shows through in every look (a colour copied when the tab is built stays light under a
    // dark look started from the settings, while the text follows the look).
    mmoAssemblingNote->viewport()->setAutoFillBackground(false);
    mmoAssemblingNote->setFrameShape(QFrame::StyledPanel);
    auto* picture = new TCoreStackPicture(gbAssembling);
    picture->setObjectName(QStringLiteral("imgCoreAssembling"));
    auto* btnCopy = NewActionButton(acCopyCoreData, gbAssembling, "btnCopyCoreData");
    asmGrid->addWidget(lblCount, 0, 0, Qt::AlignBottom);
    asmGrid->addWidget(seCoreCnt, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    asmGrid->addWidget(picture, 0, 1, 2, 1, Qt::AlignRight);
    asmGrid->addWidget(mmoAssemblingNote, 2, 0, 1, 2);
    asmGrid->addWidget(btnCopy, 3, 0, 1, 2);
    asmGrid->setColumnStretch(0, 1);
    left->addWidget(gbAssembling);
    left->addStretch(1);
    gbCore->setMaximumWidth(410);
    gbAssembling->setMaximumWidth(410);

    // User cores: grid with navigator, refresh and export.
    auto* gbUser = new QGroupBox(QStringLiteral("User's defined data"), page);
    gbUser->setObjectName(QStringLiteral("gbUserData"));
    auto* userLayout = new QVBoxLayout(gbUser);
    auto* bar = new QHBoxLayout;
    navUserData = new QToolBar(gbUser);
    navUserData->setObjectName(QStringLiteral("navUserData"));
    navUserData->setIconSize(QSize(16, 16));
    auto navAction = [this](const char* name, char icon, const QString& hint) {
        auto* a = new QAction(NavigatorIcon(icon), hint, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        navUserData->addAction(a);
        return a;
    };
    acNavFirst = navAction("acNavFirst", 'F', QStringLiteral("First record"));
    acNavLast = navAction("acNavLast", 'L', QStringLiteral("Last record"));
    acNavInsert = navAction("acNavInsert", 'I', QStringLiteral("Insert record"));
    acNavDelete = navAction("acNavDelete", 'D', QStringLiteral("Delete record"));
    acNavPost = navAction("acNavPost", 'P', QStringLiteral("Post edit"));
    acNavCancel = navAction("acNavCancel", 'C', QStringLiteral("Cancel edit"));
    connect(acNavFirst, &QAction::triggered, this, &TDataOverviewTab::UserDataFirst);
    connect(acNavLast, &QAction::triggered, this, &TDataOverviewTab::UserDataLast);
    connect(acNavInsert, &QAction::triggered, this, &TDataOverviewTab::UserDataInsert);
    connect(acNavDelete, &QAction::triggered, this, &TDataOverviewTab::UserDataDelete);
    connect(acNavPost, &QAction::triggered, this, &TDataOverviewTab::UserDataPost);
    connect(acNavCancel, &QAction::triggered, this, &TDataOverviewTab::UserDataCancel);
    bar->addWidget(navUserData);
    bar->addStretch(1);
    bar->addWidget(NewActionButton(acRefreshUserData, gbUser, "btnRefreshUserData"));
    bar->addWidget(NewActionButton(acExportUserCoreData, gbUser, "btnExportUserCoreData"));
    userLayout->addLayout(bar);

    fdqryUserData = new TCvnQuery(&Dm()->conCvn, QStringLiteral("fdqryUserData"), this);
    fdqryUserData->SetSQL(UserCoreListStatement());
    FUserCoreModel = new TUserCoreModel(*Dm(), this);
    FUserCoreModel->setObjectName(QStringLiteral("mdlUserData"));
    grdUserData = new TUserCoreGrid(gbUser);
    grdUserData->setObjectName(QStringLiteral("grdUserData"));
    grdUserData->setModel(FUserCoreModel);
    // Numbers as wide as their captions, the name as wide as a long core name; the last column takes what is
    // left.
    grdUserData->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdUserData->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    grdUserData->horizontalHeader()->resizeSection(0, grdUserData->fontMetrics().horizontalAdvance(QString(11, 'M')));
    grdUserData->horizontalHeader()->setMinimumSectionSize(60);
    grdUserData->horizontalHeader()->setStretchLastSection(true);
    userLayout->addWidget(grdUserData, 1);
    // Under the grid: beside the other buttons it pushed the navigator's buttons into its overflow menu.
    auto* importRow = new QHBoxLayout;
    importRow->addStretch(1);
    importRow->addWidget(NewActionButton(acImportMasCores, gbUser, "btnImportMasCores"));
    userLayout->addLayout(importRow);
    columns->addWidget(gbUser, 1);

    connect(FUserCoreModel, &TUserCoreModel::InvalidValue, this,
            [this](const QString& message) { ShowMessageDialog(Owner(), message, QStringLiteral("Warning"), 0x30); });
    // Leaving a row with unwritten changes writes them, as a record set does; when that fails the row stays
    // current and the error is reported once the click that caused it has been handled.
    connect(grdUserData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                const int pending = FUserCoreModel->PendingRow();
                if (pending < 0 || !previous.isValid() || previous.row() != pending ||
                    (current.isValid() && current.row() == pending))
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, pending] {
                        if (FUserCoreModel->PendingRow() != pending)
                            return;
                        try {
                            FUserCoreModel->Post();
                        } catch (...) {
                            grdUserData->setCurrentIndex(FUserCoreModel->index(pending, 0));
                            UpdateUserDataNavigator();
                            throw;
                        }
                        fdqryUserDataAfterPost();
                    },
                    Qt::QueuedConnection);
            });
    connect(FUserCoreModel, &QAbstractItemModel::headerDataChanged, this, &TDataOverviewTab::UpdateUserDataNavigator);
    connect(FUserCoreModel, &QAbstractItemModel::modelReset, this, &TDataOverviewTab::UpdateUserDataNavigator);
    connect(FUserCoreModel, &QAbstractItemModel::rowsInserted, this, &TDataOverviewTab::UpdateUserDataNavigator);
    connect(FUserCoreModel, &QAbstractItemModel::rowsRemoved, this, &TDataOverviewTab::UpdateUserDataNavigator);
    UpdateUserDataNavigator();
}

void TDataOverviewTab::ShowCoreDefaultData()
{
    if (!dbedtCoreAe)
        return;
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const struct {
        QLineEdit* field;
        TCatalogueValue TCoreData::*value;
    } fields[] = {{dbedtCoreAe, &TCoreData::ae}, {dbedtCoreAn, &TCoreData::an}, {dbedtCoreLe, &TCoreData::le},
                  {dbedtCoreLn, &TCoreData::ln}, {dbedtCoreVe, &TCoreData::ve}, {dbedtCoreAmin, &TCoreData::amin}};
    const TCoreData* head = HeadCore();
    for (const auto& f : fields) {
        const TCatalogueValue value = head ? head->*f.value : std::nullopt;
        f.field->setText(value ? locale.toString(*value, 'g', 15) : QString());
    }
}

bool TDataOverviewTab::CheckCoreCount()
{
    const int n = seCoreCnt->value();
    if (n < CoreCountMinimum || n > CoreCountMaximum) {
        ShowMessageDialog(Owner(), QStringLiteral("Invalid value!"), QStringLiteral("Warning"), 0x30);
        seCoreCnt->setFocus();
        return false;
    }
    return true;
}

void TDataOverviewTab::acCopyCoreDataExecute()
{
    if (!CheckCoreCount())
        return;
    TBusyCursor busy;
    // Changes typed into the grid are written first; when they cannot be, nothing is created.
    grdUserData->FinishEditing();
    if (FUserCoreModel->PendingRow() >= 0)
        FUserCoreModel->Post();
    const TCoreData* head = HeadCore();
    if (!head) {
        ShowNoDataWarning();
        return;
    }
    // The catalogue's default row of the chosen core, whatever variant the boxes select.
    TCoreAssemblySource source;
    source.id = head->id;
    source.ae = Value(head->ae);
    source.amin = Value(head->amin);
    source.le = Value(head->le);
    source.an = head->an;
    source.ln = head->ln;
    source.rth = head->rth;
    source.cdf = head->cdf;
    InsertAssembledCore(*Dm(), source, seCoreCnt->value());
    acRefreshUserDataExecute();
}

void TDataOverviewTab::acRefreshUserDataExecute() { ReadUserCores(true); }

void TDataOverviewTab::ReadUserCores(bool rereadCoreLists)
{
    TBusyCursor busy;
    // Changes typed into the grid are written before the grid is read again.
    grdUserData->FinishEditing();
    if (FUserCoreModel->PendingRow() >= 0)
        FUserCoreModel->Post();
    const qint64 gridId = FUserCoreModel->RowId(grdUserData->currentIndex().row());
    const int gridColumn = std::max(0, grdUserData->currentIndex().column());

    fdqryUserData->Close();
    fdqryUserData->Open();
    FUserCoreModel->Load(*fdqryUserData);
    const int gridRow = FUserCoreModel->RowOfId(gridId);
    if (gridRow >= 0)
        grdUserData->setCurrentIndex(FUserCoreModel->index(gridRow, gridColumn));

    if (rereadCoreLists)
        Form().UserCoresChanged();
    UpdateUserDataNavigator();
}

void TDataOverviewTab::acExportUserCoreDataExecute()
{
    grdUserData->FinishEditing();
    if (!fdqryUserData->Active() || FUserCoreModel->rowCount() == 0)
        return;
    TSaveFileRequest request;
    request.owner = this;
    request.caption = QStringLiteral("Export data into Excel");
    request.filters = QStringList{QStringLiteral("Microsoft Office Excel (*.xlsx)")};
    request.fileName = QStringLiteral("*.xlsx");
    QString path = AskSaveFileName(request);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    {
        TBusyCursor busy;
        WriteXlsx(path, FUserCoreModel->ToDataTable(QStringLiteral("sheet1")));
    }
    OpenUrlOrDocument(path);
}

void TDataOverviewTab::acImportMasCoresExecute()
{
    // Changes typed into the grid are written first; when they cannot be, nothing is imported.
    grdUserData->FinishEditing();
    if (FUserCoreModel->PendingRow() >= 0)
        FUserCoreModel->Post();
    TSaveFileRequest request;
    request.owner = this;
    request.caption = QStringLiteral("Import MAS core shapes");
    request.filters = QStringList{QStringLiteral("MAS document (*.json *.ndjson)"), QStringLiteral("All files (*)")};
    const QString path = AskOpenFileName(request);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessageDialog(Owner(), QStringLiteral("Cannot read %1.").arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("Error"), MB_ICONERROR);
        return;
    }
    // At most one byte beyond the limit is read: a larger file is refused without being held whole.
    const TMasImport imported = ReadMasDocument(file.read(qint64(MasMaxBytes) + 1).toStdString());
    if (!imported.refusal.isEmpty()) {
        ShowMessageDialog(Owner(), imported.refusal, QStringLiteral("Error"), MB_ICONERROR);
        return;
    }
    QStringList names;
    {
        TBusyCursor busy;
        names = InsertMasUserCores(*Dm(), imported.cores);
    }
    QString text = names.isEmpty()
                       ? QStringLiteral("The document holds no core shape that could be used; no user core was added.")
                       : QStringLiteral("Added %1 user core(s): %2.").arg(names.size()).arg(names.join(QStringLiteral(", ")));
    for (size_t i = 0; i < imported.cores.size(); ++i)
        if (imported.cores[i].name.size() > CoreNameLength)
            text += QStringLiteral("\n%1 is named %2 (at most %3 characters).")
                        .arg(imported.cores[i].name, names[qsizetype(i)])
                        .arg(CoreNameLength);
    if (!imported.materials.empty()) {
        QStringList materials;
        for (const TMasMaterialImport& m : imported.materials)
            materials << m.name;
        text += QStringLiteral("\nMaterials are not added to the catalogue: %1.").arg(materials.join(QStringLiteral(", ")));
    }
    if (!imported.unused.isEmpty())
        text += QStringLiteral("\nNot used:\n") + imported.unused.join(QStringLiteral("\n"));
    ShowMessageDialog(Owner(), text, QStringLiteral("Information"), MB_ICONINFORMATION);
    if (!names.isEmpty())
        acRefreshUserDataExecute();
}

void TDataOverviewTab::UserDataFirst()
{
    grdUserData->FinishEditing();
    if (FUserCoreModel->rowCount() > 0)
        grdUserData->setCurrentIndex(FUserCoreModel->index(0, std::max(0, grdUserData->currentIndex().column())));
}

void TDataOverviewTab::UserDataLast()
{
    grdUserData->FinishEditing();
    const int last = FUserCoreModel->rowCount() - 1;
    if (last >= 0)
        grdUserData->setCurrentIndex(FUserCoreModel->index(last, std::max(0, grdUserData->currentIndex().column())));
}

void TDataOverviewTab::UserDataInsert()
{
    grdUserData->FinishEditing();
    // A row with unwritten changes is written first (and the table read again); when that fails nothing is
    // inserted.
    if (FUserCoreModel->PendingRow() >= 0)
        UserDataPost();
    const int current = grdUserData->currentIndex().isValid() ? grdUserData->currentIndex().row() : 0;
    const int row = FUserCoreModel->InsertRow(current);
    grdUserData->setCurrentIndex(FUserCoreModel->index(row, 0));
    grdUserData->setFocus();
}

void TDataOverviewTab::UserDataDelete()
{
    grdUserData->FinishEditing();
    const int row = grdUserData->currentIndex().row();
    if (row < 0 || row >= FUserCoreModel->rowCount())
        return;
    if (FUserCoreModel->RowId(row) == 0) {
        FUserCoreModel->Cancel();
        return;
    }
    if (ShowMessageDialog(Owner(), QStringLiteral("Delete record?"), QStringLiteral("Confirm"), 0x24) != mrYes)
        return;
    {
        TBusyCursor busy;
        // Unwritten changes of the row are dropped with it.
        if (FUserCoreModel->PendingRow() == row)
            FUserCoreModel->Cancel();
        FUserCoreModel->DeleteRow(row);
    }
    fdqryUserDataAfterDelete();
}

void TDataOverviewTab::UserDataPost()
{
    grdUserData->FinishEditing();
    if (FUserCoreModel->PendingRow() < 0)
        return;
    const qint64 id = [this] {
        TBusyCursor busy;
        return FUserCoreModel->Post();
    }();
    fdqryUserDataAfterPost();
    const int row = FUserCoreModel->RowOfId(id);
    if (row >= 0)
        grdUserData->setCurrentIndex(FUserCoreModel->index(row, 0));
}

void TDataOverviewTab::UserDataCancel()
{
    grdUserData->FinishEditing();
    FUserCoreModel->Cancel();
}

void TDataOverviewTab::fdqryUserDataAfterPost() { acRefreshUserDataExecute(); }

void TDataOverviewTab::fdqryUserDataAfterDelete() { acRefreshUserDataExecute(); }

void TDataOverviewTab::UpdateUserDataNavigator()
{
    if (!FUserCoreModel || !acNavPost)
        return;
    const bool pending = FUserCoreModel->PendingRow() >= 0;
    const bool rows = FUserCoreModel->rowCount() > 0;
    acNavFirst->setEnabled(rows);
    acNavLast->setEnabled(rows);
    acNavDelete->setEnabled(rows);
    acNavPost->setEnabled(pending);
    acNavCancel->setEnabled(pending);
}
