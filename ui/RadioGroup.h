#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace tallimo {

// A framed group of radio buttons, one focus stop in the tab order, with an item index
// (-1 when no item is selected), the items laid out in one or more columns and an optional
// caption set into the top of the frame. The arrow keys move the selection while the group
// has the focus.
class RadioGroup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)

public:
    explicit RadioGroup(QWidget* parent = nullptr);
    ~RadioGroup() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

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

    QString m_caption;
    int m_columns = 1;
    std::vector<QRadioButton*> m_buttons;
    QButtonGroup* m_group;
};

} // namespace tallimo
