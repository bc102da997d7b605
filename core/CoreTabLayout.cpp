#include "core/CoreTabLayout.h"
#include "controls/QelNumEdit.h"

TQelNumEdit* NewNumEdit(QWidget* parent, const char* name, double value, bool readOnly, const TNumEditLook& look)
{
    auto* edit = new TQelNumEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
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
