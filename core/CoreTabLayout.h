#pragma once
// Layout pieces shared by the calculation tabs of the core page.
#include <QBoxLayout>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <optional>

class TQelNumEdit;
enum class TQelNumberFormat;

// What sets a tab's number fields apart, e.g. TNumEditLook().Decimals(-1).Width(90, 110); whatever is left
// unset keeps the field's own default.
struct TNumEditLook {
    std::optional<int> decimals; // -1: as many as the value needs
    std::optional<TQelNumberFormat> format;
    int minimumWidth = 110;
    std::optional<int> maximumWidth;
    bool clickFocusWhenReadOnly = false; // read-only results are skipped by Tab
    QString hint;                        // tool tip and status-bar hint

    TNumEditLook& Decimals(int value)
    {
        decimals = value;
        return *this;
    }
    TNumEditLook& Format(TQelNumberFormat value)
    {
        format = value;
        return *this;
    }
    TNumEditLook& Width(int minimum, std::optional<int> maximum = std::nullopt)
    {
        minimumWidth = minimum;
        maximumWidth = maximum;
        return *this;
    }
    TNumEditLook& ClickFocusWhenReadOnly()
    {
        clickFocusWhenReadOnly = true;
        return *this;
    }
    TNumEditLook& Hint(const QString& text)
    {
        hint = text;
        return *this;
    }
};

// A number field of a calculation tab: centred, holding value, read-only for results.
TQelNumEdit* NewNumEdit(QWidget* parent, const char* name, double value, bool readOnly,
                        const TNumEditLook& look = TNumEditLook());

// The page of a calculation tab as columns side by side, 8 pixels in from the edge and 10 apart.
QHBoxLayout* NewTabColumns(QWidget* page);
// A further column of groups, stacked spacing pixels apart.
QVBoxLayout* AddColumn(QHBoxLayout* columns, int spacing);

// One row of an input or output group: caption, field and, for a required input, a red asterisk named
// "<field>Required".
inline void AddFieldRow(QGridLayout* grid, int row, const QString& caption, QWidget* field, bool required)
{
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (required) {
        auto* star = new QLabel(QStringLiteral("*"), field->parentWidget());
        star->setObjectName(field->objectName() + QStringLiteral("Required"));
        QPalette p = star->palette();
        p.setColor(QPalette::WindowText, QColor(192, 0, 0));
        star->setPalette(p);
        grid->addWidget(star, row, 2);
    }
}
