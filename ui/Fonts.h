#pragma once

// The faces of both windows. "MS Sans Serif" and "System" are Windows faces; elsewhere faces
// of similar shape stand in, at the same pixel heights. The one table of stand-ins is put in
// place by the first look-up, so each window resolves the same face whichever is built first.

#include <QFont>
#include <QString>

namespace tallimo::fonts {

// Puts the table of stand-ins in place; every look-up below does it first. Later calls do
// nothing.
void InsertSubstitutes();

// The installed family that stands in for a face: the face itself or the first of its
// stand-ins that is installed, spelt as installed; the face as it is when none is.
QString InstalledFamily(const QString& face);

// The calculator window's font: "MS Sans Serif" with a cell height of 11 pixels.
QFont WindowFont();
// The calculator window's captions: "MS Sans Serif" with a character height of 11 pixels.
QFont CaptionFont();
// The links: "System" with a character height of 13 pixels, bold and underlined.
QFont LinkFont();
// The results window's font: "MS Sans Serif" at 8 points. The report view sets its own
// base font, in the same face.
QFont ResultsWindowFont();

} // namespace tallimo::fonts
