#pragma once

class DataExchange;
class QLineEdit;

// A molecular weight typed by the user (saving direction): a number between 0.01 and 1000 g/mol,
// since the span concentrations are converted with it; else "Please enter a number between 0.01
// and 1000." and the exchange fails on the edit. The no-value marker, shown for a bank that holds
// no molecular weight, stays accepted. A text that is no number is left to the edit's own
// exchange.
void ValidateMolecularWeight(DataExchange& dx, QLineEdit* edit);
