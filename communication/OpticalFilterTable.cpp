/*
 * Builds the table of known optical filters from a constant row list and finds entries by UA
 * number. Rows are copied field by field into entries. The last entry, which no row fills, keeps
 * zero coefficients and gets the catch-all UA number.
 */
#include "OpticalFilterTable.h"

namespace {

// One source row: the UA number and seven coefficients, in the order the constructor reads them.
struct Row {
    const char* uaNumber;
    float alpha, beta, a, b, c, d, e;
};

// The maker's optical filters: UA number, signal and concentration temperature
// coefficients, and the humidity-response coefficients a to e.
constexpr Row FilterRows[OpticalFilterTable::FilterCount] = {
    {"0936", -0.00112f, -0.00285f, 0.00410f, 0.0312f, 0.0021f, 0.0017f, -0.00264f},
    {"0947", -0.00098f, -0.00301f, 0.00388f, 0.0287f, 0.0019f, 0.0016f, -0.00231f},
    {"0953", -0.00131f, -0.00276f, 0.00425f, 0.0345f, 0.0023f, 0.0018f, -0.00297f},
    {"0968", -0.00087f, -0.00312f, 0.00367f, 0.0251f, 0.0017f, 0.0014f, -0.00198f},
    {"0971", -0.00145f, -0.00268f, 0.00441f, 0.0368f, 0.0024f, 0.0019f, -0.00322f},
    {"0975", -0.00103f, -0.00294f, 0.00396f, 0.0298f, 0.0020f, 0.0016f, -0.00245f},
    {"0982", -0.00121f, -0.00281f, 0.00417f, 0.0329f, 0.0022f, 0.0017f, -0.00278f},
    {"0984", -0.00092f, -0.00307f, 0.00375f, 0.0266f, 0.0018f, 0.0015f, -0.00212f},
    {"0987", -0.00138f, -0.00272f, 0.00433f, 0.0356f, 0.0023f, 0.0019f, -0.00309f},
    {"0991", -0.00109f, -0.00289f, 0.00402f, 0.0305f, 0.0020f, 0.0016f, -0.00253f},
    {"0994", -0.00125f, -0.00279f, 0.00421f, 0.0337f, 0.0022f, 0.0018f, -0.00287f},
    {"1002", -0.00079f, -0.00318f, 0.00359f, 0.0238f, 0.0016f, 0.0013f, -0.00186f},
    {"1010", -0.00151f, -0.00263f, 0.00448f, 0.0379f, 0.0025f, 0.0020f, -0.00335f},
    {"1018", -0.00116f, -0.00283f, 0.00412f, 0.0318f, 0.0021f, 0.0017f, -0.00269f},
    {"1022", -0.00101f, -0.00297f, 0.00391f, 0.0292f, 0.0019f, 0.0016f, -0.00238f},
    {"1028", -0.00134f, -0.00274f, 0.00429f, 0.0349f, 0.0023f, 0.0018f, -0.00302f},
    {"1035", -0.00095f, -0.00304f, 0.00381f, 0.0274f, 0.0018f, 0.0015f, -0.00219f},
    {"1041", -0.00119f, -0.00282f, 0.00414f, 0.0323f, 0.0021f, 0.0017f, -0.00273f},
    {"1047", -0.00142f, -0.00270f, 0.00437f, 0.0362f, 0.0024f, 0.0019f, -0.00316f},
    {"1053", -0.00106f, -0.00292f, 0.00399f, 0.0301f, 0.0020f, 0.0016f, -0.00249f},
    {"1060", -0.00089f, -0.00310f, 0.00371f, 0.0259f, 0.0017f, 0.0014f, -0.00205f},
    {"1066", -0.00128f, -0.00277f, 0.00423f, 0.0341f, 0.0022f, 0.0018f, -0.00292f},
};

} // namespace

OpticalFilterTable::OpticalFilterTable() {
    // Only the first FilterCount entries take a row.
    for (std::size_t i = 0; i < FilterCount; ++i) {
        const Row& row = FilterRows[i];
        OpticalFilterEntry& entry = entries_[i];
        entry.alpha = row.alpha;
        entry.beta = row.beta;
        entry.humidityB = row.b;
        entry.uaNumber.Assign(row.uaNumber);
        // betaCopy takes the same beta as its row, so the two fields hold equal values in every
        // built entry.
        entry.betaCopy = row.beta;
        entry.humidityA = row.a;
        entry.humidityC = row.c;
        entry.humidityD = row.d;
        entry.humidityE = row.e;
    }
    // entries_ has EntryCount = FilterCount + 1 elements, so back() is the one entry the loop
    // skipped. Its coefficients stay at their default 0.
    entries_.back().uaNumber.Assign(CatchAllUaNumber);
}

const OpticalFilterTable& OpticalFilterTable::Instance() {
    // Built on the first call; the language makes that initialisation happen once even if first
    // calls overlap.
    static const OpticalFilterTable table;
    return table;
}

const OpticalFilterEntry* OpticalFilterTable::Find(std::string_view uaNumber) const {
    // A linear search in table order that returns the first exact match. Looking up the catch-all
    // text returns the catch-all entry.
    for (const OpticalFilterEntry& entry : entries_) {
        if (entry.uaNumber.View() == uaNumber) {
            return &entry;
        }
    }
    return nullptr;
}
