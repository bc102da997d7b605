#include "forms/RadioGroup.h"
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent) : TRadioGroup(QString(), parent) {}

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), FGroup(new QButtonGroup(this)), FLayout(new QGridLayout(this))
{
    FGroup->setExclusive(true);
    connect(FGroup, &QButtonGroup::idToggled, this, &TRadioGroup::ButtonToggled);
    connect(FGroup, &QButtonGroup::idClicked, this, [this](int index) {
        const bool chosen = FChangedSinceClick;
        FChangedSinceClick = false;
        emit Clicked();
        if (chosen)
            emit ItemChosen(index);
    });
}

void TRadioGroup::Clear()
{
    const bool hadSelection = FItemIndex >= 0;
    for (QRadioButton* b : FButtons) {
        FGroup->removeButton(b);
        delete b;
    }
    FButtons.clear();
    FValues.clear();
    FItemIndex = -1;
    if (hadSelection)
        emit ItemIndexChanged(-1);
}

int TRadioGroup::AddItem(const QString& text, const QVariant& value)
{
    auto* button = new QRadioButton(text, this);
    const int index = FButtons.size();
    FButtons.append(button);
    FValues.append(value);
    FGroup->addButton(button, index);
    Arrange();
    return index;
}

void TRadioGroup::SetItems(const QStringList& texts)
{
    Clear();
    for (const QString& t : texts)
        AddItem(t);
}

QStringList TRadioGroup::Items() const
{
    QStringList texts;
    for (const QRadioButton* b : FButtons)
        texts << b->text();
    return texts;
}

QString TRadioGroup::ItemText(int index) const
{
    return index >= 0 && index < FButtons.size() ? FButtons[index]->text() : QString();
}

QVariant TRadioGroup::ItemValue(int index) const
{
    return index >= 0 && index < FValues.size() ? FValues[index] : QVariant();
}

void TRadioGroup::SetItemValue(int index, const QVariant& value)
{
    if (index >= 0 && index < FValues.size())
        FValues[index] = value;
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return index >= 0 && index < FButtons.size() ? FButtons[index] : nullptr;
}

int TRadioGroup::ItemIndex() const { return FItemIndex; }

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= FButtons.size() || index == FItemIndex)
        return;
    if (index >= 0) {
        FButtons[index]->setChecked(true); // ButtonToggled follows
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    FGroup->setExclusive(false);
    FButtons[FItemIndex]->setChecked(false);
    FGroup->setExclusive(true);
}

void TRadioGroup::ButtonToggled(int index, bool checked)
{
    // A user's click on another item changes the selection first and then reports the click, in one event; a
    // change the program makes is forgotten once its event is over.
    if (!FChangedSinceClick) {
        FChangedSinceClick = true;
        QMetaObject::invokeMethod(this, [this] { FChangedSinceClick = false; }, Qt::QueuedConnection);
    }
    if (checked) {
        FItemIndex = index;
        emit ItemIndexChanged(index);
    } else if (index == FItemIndex
               && std::none_of(FButtons.begin(), FButtons.end(), [](const QRadioButton* b) { return b->isChecked(); })) {
        FItemIndex = -1;
        emit ItemIndexChanged(-1);
    }
}

void TRadioGroup::SetColumns(int columns)
{
    FColumns = qMax(1, columns);
    Arrange();
}

void TRadioGroup::Arrange()
{
    for (QRadioButton* b : FButtons)
        FLayout->removeWidget(b);
    const int n = FButtons.size();
    const int rows = (n + FColumns - 1) / FColumns;
    for (int i = 0; i < n; ++i)
        FLayout->addWidget(FButtons[i], rows ? i % rows : 0, rows ? i / rows : 0);
}
