#include "forms/SessionInputs.h"
#include "controls/QelNumEdit.h"
#include <QComboBox>
#include <QLocale>
#include <QSettings>
#include <QWidget>

namespace {
template <typename TField> QList<TField*> Fields(const QList<QWidget*>& pages)
{
    QList<TField*> fields;
    for (QWidget* page : pages)
        if (page)
            for (TField* field : page->findChildren<TField*>())
                if (!field->objectName().isEmpty())
                    fields << field;
    return fields;
}
} // namespace

void RestoreTypedInputs(QSettings& settings, const QString& section, const QList<QWidget*>& pages)
{
    settings.beginGroup(section);
    for (TQelNumEdit* field : Fields<TQelNumEdit>(pages)) {
        if (field->isReadOnly() || !settings.contains(field->objectName()))
            continue;
        bool ok = false;
        const QString text = settings.value(field->objectName()).toString();
        QLocale::c().toDouble(text, &ok);
        if (text.isEmpty())
            field->clear();
        else if (ok)
            field->SetAsDBString(text);
    }
    for (QComboBox* list : Fields<QComboBox>(pages)) {
        if (!settings.contains(list->objectName()))
            continue;
        const QString text = settings.value(list->objectName()).toString();
        const int index = list->findText(text);
        if (index >= 0)
            list->setCurrentIndex(index);
        else if (list->isEditable())
            list->setEditText(text);
    }
    settings.endGroup();
}
