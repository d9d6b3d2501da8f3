#pragma once
// Which rows the receipt shows for a layout, under which titles and in
// which order, and how far the first rows move down. The dialog applies
// this plan to its template.

#include <vector>

#include "crypt/receipt/ReceiptTexts.h"

namespace zan::crypt::receipt {

enum class Ink { Plain, Red, Blue };

struct ReceiptRow {
    int labelId;
    int valueId;
    const char* title;  // nullptr keeps the template's label text
    CString value;
    Ink ink = Ink::Plain;
    int lines = 1;      // rows of text the value takes
};

struct ReceiptPlan {
    int shift = 0;                 // pixels the goods, amount and method rows move down
    std::vector<ReceiptRow> rows;  // top to bottom, goods, amount and method first
    bool accountNotes = false;     // the three notes of an account transfer
};

ReceiptPlan PlanReceipt(const ReceiptTexts& texts);

}  // namespace zan::crypt::receipt
