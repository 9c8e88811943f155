#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace tallimo {

// A group box of radio buttons in an exclusive button group, with what Qt's own lack: the
// items laid out in one or more columns inside the box, an item index that can also be -1
// (no item selected), the group as one focus stop in the tab order whose arrow keys move the
// selection round the items, and the etched frame with the caption set into its top.
class RadioGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)

public:
    explicit RadioGroupBox(QWidget* parent = nullptr);
    ~RadioGroupBox() override;

    QStringList items() const;
    // Replaces the items; none is selected afterwards.
    void setItems(const QStringList& items);

    int columns() const { return m_columns; }
    void setColumns(int columns);

    int itemIndex() const;
    // Selects the item; any index outside the items selects none.
    void setItemIndex(int index);

    // The button of an item, nullptr outside the items.
    QRadioButton* button(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutButtons();
    int captionHeight() const;
    void updateButtons();

    int m_columns = 1;
    std::vector<QRadioButton*> m_buttons;
    QButtonGroup* m_group;
};

} // namespace tallimo
