#pragma once
// Layout pieces shared by the calculation tabs of the core page.
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>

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
