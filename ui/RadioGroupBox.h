#pragma once

#include <QGroupBox>

#include <optional>
#include <type_traits>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace tallimo {

// A group box of choices: radio buttons in an exclusive QButtonGroup, each with the id of the
// value it stands for (an engine enum value, say), so that the checked id is the value chosen
// and -1 when none is checked. Beside the button group it gives what Qt's own group box
// lacks: the choices laid out in one or more columns inside the box, the group as one focus
// stop in the tab order whose arrow keys move the check round the choices in their order,
// and the etched frame with the caption set into its top.
class RadioGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)

public:
    explicit RadioGroupBox(QWidget* parent = nullptr);
    ~RadioGroupBox() override;

    // Adds a choice after the others, standing for `id` (0 or more, one per choice); none is
    // checked by adding.
    QRadioButton* addChoice(const QString& text, int id);
    template <typename Value>
    requires std::is_enum_v<Value> QRadioButton* addChoice(const QString& text, Value value) {
        return addChoice(text, static_cast<int>(value));
    }

    // The choices in the order they were added.
    const std::vector<QRadioButton*>& choices() const { return m_choices; }
    // The choice of an id, nullptr for an id of no choice.
    QRadioButton* choice(int id) const;
    const QButtonGroup& buttonGroup() const { return *m_group; }

    int columnCount() const { return m_columnCount; }
    void setColumnCount(int columns);

    // The id of the checked choice, -1 when none is checked.
    int checkedId() const;
    // The value of the checked choice, `none` when none is checked.
    template <typename Value>
    Value checked(Value none) const {
        const int id = checkedId();
        return id < 0 ? none : static_cast<Value>(id);
    }

    // Checks the choice of the id; an id of no choice, -1 among them, leaves none checked.
    void check(int id);
    template <typename Value>
    requires std::is_enum_v<Value>
    void check(Value value) { check(static_cast<int>(value)); }
    template <typename Value>
    void check(std::optional<Value> value) {
        check(value ? static_cast<int>(*value) : -1);
    }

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

    int m_columnCount = 1;
    std::vector<QRadioButton*> m_choices;
    QButtonGroup* m_group;
};

} // namespace tallimo
