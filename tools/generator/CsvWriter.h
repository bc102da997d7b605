#pragma once
// Writes one catalogue table as a CSV file: the header line holds the column names, every row one line, an
// empty field stands for NULL. Numbers are written with a decimal point and without exponent, so the files
// read the same in every locale and compare line by line.
#include <fstream>
#include <string>
#include <vector>

class TCsvWriter
{
public:
    TCsvWriter(const std::string& path, const std::vector<std::string>& columns);
    bool IsOpen() const { return FOut.is_open(); }
    // fields.size() must equal the number of columns.
    void Row(const std::vector<std::string>& fields);
    size_t RowCount() const { return FRows; }
    // Flushes and closes; false when the file could not be written completely.
    bool Close();

private:
    std::ofstream FOut;
    size_t FColumns;
    size_t FRows = 0;
};

// value rounded to the given number of significant digits, shortest fixed-point text ("17300", "0.00123",
// "-4.5"); a non-finite value gives the empty text (NULL).
std::string FormatNumber(double value, int significant = 6);
std::string FormatInt(long long value);
// A text field quoted after RFC 4180 where it must be (comma, quote or line break inside).
std::string CsvField(const std::string& text);
