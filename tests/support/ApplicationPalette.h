#pragma once

#include <QApplication>
#include <QPalette>

namespace tallimo::test {

// The application's palette for the lifetime of the object, as a desktop theme would set
// it; the one before is put back after.
class ApplicationPalette {
public:
    explicit ApplicationPalette(const QPalette& palette)
        : m_saved(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ApplicationPalette() { QApplication::setPalette(m_saved); }
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette m_saved;
};

} // namespace tallimo::test
