#pragma once

// The state of one print run of a view: the page range (maxPage 0xFFFF while the view does not
// know its page count), the page being printed, and whether printing goes on.
struct PrintInfo {
    static constexpr int UnknownLastPage = 0xFFFF;

    int minPage = 1;
    int maxPage = UnknownLastPage;
    int currentPage = 1;
    bool continuePrinting = true;
    bool preview = false;
};
