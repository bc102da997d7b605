#include "tools/generator/CsvWriter.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

TCsvWriter::TCsvWriter(const std::string& path, const std::vector<std::string>& columns)
    : FOut(path, std::ios::binary | std::ios::trunc), FColumns(columns.size())
{
    if (FOut.is_open()) {
        std::string header;
        for (size_t i = 0; i < columns.size(); ++i)
            header += (i ? "," : "") + CsvField(columns[i]);
        FOut << header << '\n';
    }
}

void TCsvWriter::Row(const std::vector<std::string>& fields)
{
    if (fields.size() != FColumns)
        throw std::logic_error("CSV row with " + std::to_string(fields.size()) + " fields for " +
                               std::to_string(FColumns) + " columns");
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += ',';
        line += CsvField(fields[i]);
    }
    FOut << line << '\n';
    ++FRows;
}

bool TCsvWriter::Close()
{
    if (!FOut.is_open())
        return false;
    FOut.flush();
    const bool ok = bool(FOut);
    FOut.close();
    return ok;
}

std::string FormatNumber(double value, int significant)
{
    if (!std::isfinite(value))
        return std::string();
    if (value == 0)
        return "0";
    char buffer[96];
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = significant - 1 - exponent;
    std::string text;
    if (decimals >= 0) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        text.assign(buffer, result.ptr);
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
    } else {
        const double step = std::pow(10.0, -decimals);
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, std::round(value / step) * step, std::chars_format::fixed, 0);
        text.assign(buffer, result.ptr);
    }
    if (text == "-0")
        text = "0";
    return text;
}

std::string FormatInt(long long value)
{
    return std::to_string(value);
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}
