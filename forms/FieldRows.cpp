#include "forms/FieldRows.h"
#include "controls/QelNumEdit.h"
#include <QColor>
#include <QLabel>
#include <QPalette>

TQelNumEdit* NewNumEdit(QWidget* parent, const char* name, double value, bool readOnly, const TNumEditLook& look)
{
    auto* edit = new TQelNumEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (look.centred)
        edit->SetAlignment(Qt::AlignCenter);
    if (look.format)
        edit->SetNumberFormat(*look.format);
    if (look.decimals)
        edit->SetDecimals(*look.decimals);
    edit->setReadOnly(readOnly);
    edit->SetValue(value);
    edit->setMinimumWidth(look.minimumWidth);
    if (look.maximumWidth)
        edit->setMaximumWidth(*look.maximumWidth);
    if (readOnly && look.clickFocusWhenReadOnly)
        edit->setFocusPolicy(Qt::ClickFocus); // a result is read, not tabbed through
    if (!look.hint.isEmpty()) {
        edit->setToolTip(look.hint);
        edit->setStatusTip(look.hint);
    }
    return edit;
}

QHBoxLayout* NewTabColumns(QWidget* page)
{
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(10);
    return columns;
}

QVBoxLayout* AddColumn(QHBoxLayout* columns, int spacing)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    columns->addLayout(column);
    return column;
}

QLabel* AddFieldRow(QGridLayout* grid, int row, const QString& caption, QWidget* field, bool required)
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
    return label;
}

TQelNumEdit* AddNumberField(QGridLayout* grid, QWidget* parent, const QString& name, const QString& caption,
                            int decimals, bool readOnly, QLabel** captionLabel, const QString& labelName)
{
    TQelNumEdit* edit = NewNumEdit(parent, name.toLatin1().constData(), 0, readOnly,
                                   TNumEditLook().Decimals(decimals).Width(90).RightJustified());
    QLabel* label = AddFieldRow(grid, grid->rowCount(), caption, edit, false);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    if (captionLabel)
        *captionLabel = label;
    return edit;
}
