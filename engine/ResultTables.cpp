#include "engine/ResultTables.h"

#include <cassert>

namespace tallimo {

void ResultTables::ClearWorkingTables() {
    Singles.fill(0.0);
    Doubles.fill(0.0);
    Trebles.fill(0.0);
    FourFolds.fill(0.0);
    FiveFolds.fill(0.0);
    SixFolds.fill(0.0);
    SevenFolds.fill(0.0);
}

std::span<const double> ResultTables::workingTable(int k) const {
    return const_cast<ResultTables*>(this)->workingTable(k);
}

std::span<double> ResultTables::workingTable(int k) {
    switch (k) {
    case 1:
        return Singles;
    case 2:
        return Doubles;
    case 3:
        return Trebles;
    case 4:
        return FourFolds;
    case 5:
        return FiveFolds;
    case 6:
        return SixFolds;
    case 7:
        return SevenFolds;
    case 8:
        return EightFold;
    }
    assert(false && "bet type out of range");
    return {};
}

std::span<const double> ResultTables::winTable(int k) const {
    return const_cast<ResultTables*>(this)->winTable(k);
}

std::span<double> ResultTables::winTable(int k) {
    switch (k) {
    case 1:
        return WinSingles;
    case 2:
        return WinDoubles;
    case 3:
        return WinTrebles;
    case 4:
        return WinFourFolds;
    case 5:
        return WinFiveFolds;
    case 6:
        return WinSixFolds;
    case 7:
        return WinSevenFolds;
    case 8:
        return WinEightFold;
    }
    assert(false && "bet type out of range");
    return {};
}

} // namespace tallimo
