#include "material/tsSpecification.h"
#include "controls/BusyCursor.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include "material/MaterialDisplayText.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
struct TSpecField {
    const char* name;    // objectName of the field
    const char* caption; // label text; exponents as superscript characters, which keep the label's font size
    const char* column;  // column of the material data query
};

// Left column: the six magnetic values; right column: the eight others.
const TSpecField SpecFields[] = {
    {"dbedtUi", "µi [-]", "MAT_UI_VALUE"},
    {"dbedtBs25", "Bs [mT] 25°C", "MAT_BS_25"},
    {"dbedtBs100", "Bs [mT] 100°C", "MAT_BS_100"},
    {"dbedtHc25", "Hc [A/m] 25°C", "MAT_HC_25"},
    {"dbedtHc100", "Hc [A/m] 100°C", "MAT_HC_100"},
    {"dbedtTc", "Tc [°C] >", "MAT_TC"},
    {"dbedtFmin", "Optimum frequency range fmin [kHz]", "MAT_FMIN"},
    {"dbedtFmax", "Optimum frequency range fmax [kHz]", "MAT_FMAX"},
    {"dbedtTanDMuei", "tan δ / µi at fmax [10⁻⁶]", "MAT_TANDMUEI"},
    {"dbedtEtab", "ηB [10⁻⁶/mT]", "MAT_ETAB"},
    {"dbedtAlfaF", "αF [10⁻⁶/K]", "MAT_ALFAF"},
    {"dbedtDichte", "Density [kg/m³]", "MAT_DICHTE_VALUE"},
    {"dbedtDcResist", "DC resistivity [Ω·m]", "MAT_DC_RESIST"},
    {"dbedtPv", "Pv (f, B, T) [kW/m³]", "MAT_PV"},
};
constexpr int LeftColumnCount = 6;
const char* const DataFieldProperty = "DataField";

} // namespace

TSpecificationTab::TSpecificationTab(TfrmMaterialProp* form) : TMaterialTab(form, 26) {}

void TSpecificationTab::Build()
{
    tsMatSpec = CreatePage("tsMatSpec", "Material specifications");
    tsMatSpec->setProperty("helpContext", HelpTopic());

    auto* page = new QVBoxLayout(tsMatSpec);
    grpMatSpec = new QGroupBox("Material specifications", tsMatSpec);
    grpMatSpec->setObjectName("grpMatSpec");
    page->addWidget(grpMatSpec);
    page->addStretch(1);

    auto* columns = new QHBoxLayout(grpMatSpec);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    columns->addLayout(left);
    columns->addSpacing(24);
    columns->addLayout(right);
    columns->addStretch(1);

    int index = 0;
    for (const TSpecField& spec : SpecFields) {
        QGridLayout* grid = index < LeftColumnCount ? left : right;
        const int row = index < LeftColumnCount ? index : index - LeftColumnCount;
        auto* label = new QLabel(grpMatSpec);
        label->setObjectName(QString("lbl") + QString::fromLatin1(spec.name).mid(5));
        label->setTextFormat(Qt::PlainText);
        label->setText(QString::fromUtf8(spec.caption));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* field = new QLineEdit(grpMatSpec);
        field->setObjectName(spec.name);
        field->setReadOnly(true);
        field->setProperty(DataFieldProperty, QString::fromLatin1(spec.column));
        field->setFixedWidth(110);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        FSpecFields.append(field);
        ++index;
    }
    left->setRowStretch(LeftColumnCount, 1);
    right->setRowStretch(int(std::size(SpecFields)) - LeftColumnCount, 1);

    // The fields show the current row of the material data query, as data-bound fields do.
    if (TDm* dm = Dm()) {
        connect(dm->fdqryMatData, &TCvnQuery::DataChange, this, &TSpecificationTab::ShowMaterialDataFields);
        connect(dm->fdqryMatData, &TCvnQuery::AfterOpen, this, &TSpecificationTab::ShowMaterialDataFields);
    }
}

void TSpecificationTab::ShowMaterialDataFields()
{
    TCvnQuery* query = Dm() ? Dm()->fdqryMatData : nullptr;
    for (QLineEdit* field : FSpecFields) {
        const QString column = field->property(DataFieldProperty).toString();
        QString text;
        if (query && query->Active() && !query->IsEmpty() && query->HasField(column))
            text = MaterialDisplayText(query->FieldByName(column).AsString());
        field->setText(text);
        field->setCursorPosition(0);
    }
}

void TSpecificationTab::NoMaterial()
{
    TMaterialTab::NoMaterial();
    // Empty and visible, as for a material without a catalogue row: no values of the material shown before.
    for (QLineEdit* field : FSpecFields) {
        field->clear();
        field->setVisible(true);
    }
}

void TSpecificationTab::MaterialChanged()
{
    ShowMaterialSpecifications();
}

void TSpecificationTab::ShowMaterialSpecifications()
{
    TBusyCursor busy;
    TCvnQuery* query = Dm()->fdqryMatData;
    query->Close();
    query->SetParam("Id", qint64(MaterialId()));
    query->Open();
    ShowMaterialDataFields();
    // A value of exactly 0 means "not specified" in the catalogue: its field is hidden, the label stays.
    for (const QString& column : query->FieldNames()) {
        const QString text = query->IsEmpty() ? QString() : MaterialDisplayText(query->FieldByName(column).AsString());
        for (QLineEdit* field : FSpecFields) {
            if (field->property(DataFieldProperty).toString().compare(column, Qt::CaseInsensitive) == 0) {
                field->setVisible(text != QLatin1String("0"));
                break;
            }
        }
    }
}
