#pragma once
// A radio group: a captioned group box holding one radio button per item, arranged in columns (filled top to
// bottom, then left to right). Each item may carry a value (the integer a list item carries elsewhere).
#include <QGroupBox>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    explicit TRadioGroup(const QString& caption, QWidget* parent = nullptr);

    void Clear();
    // Adds an item and returns its index.
    int AddItem(const QString& text, const QVariant& value = QVariant());
    // Replaces the items by texts without values; nothing is selected afterwards.
    void SetItems(const QStringList& texts);
    QStringList Items() const;
    int Count() const { return FButtons.size(); }
    QString ItemText(int index) const;
    QVariant ItemValue(int index) const;
    void SetItemValue(int index, const QVariant& value);
    QRadioButton* Button(int index) const;

    // Selected item, -1 when none. Setting -1 clears the selection.
    int ItemIndex() const;
    void SetItemIndex(int index);

    int Columns() const { return FColumns; }
    void SetColumns(int columns);

signals:
    // The user clicked an item (mouse or keyboard); not emitted for SetItemIndex.
    void Clicked();
    // The selection changed, by the user or by SetItemIndex.
    void ItemIndexChanged(int index);
    // The user picked another item (mouse or keyboard): a click on the item already chosen and a change made
    // by SetItemIndex report nothing. Handlers that recalculate on a new choice listen to this one.
    void ItemChosen(int index);

private:
    void Arrange();
    void ButtonToggled(int index, bool checked);

    QButtonGroup* FGroup;
    QGridLayout* FLayout;
    QVector<QRadioButton*> FButtons;
    QVector<QVariant> FValues;
    int FColumns = 1;
    int FItemIndex = -1;
    // The selection changed since the last click: the next click is a new choice.
    bool FChangedSinceClick = false;
};
