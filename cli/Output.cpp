#include "cli/Output.h"
#include "compute/NumberText.h"
#include <algorithm>
#include <charconv>
#include <cmath>

std::string NumberText(double value)
{
    std::string text;
    if (std::isfinite(value))
        AppendFloatToDotStr(text, value);
    return text;
}

namespace {
std::string WithUnit(const std::string& name, const std::string& unit)
{
    return unit.empty() ? name : name + " [" + unit + "]";
}

// The value as the page shows it: the text, the rounded number, or the number itself.
std::string ShownText(const TResultValue& v)
{
    if (!v.text.empty())
        return v.text;
    return NumberText(v.shown ? *v.shown : v.value);
}

// Width of a UTF-8 text in characters.
size_t Width(const std::string& s)
{
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& s, size_t width) { return s + std::string(width > Width(s) ? width - Width(s) : 0, ' '); }

nlohmann::ordered_json Number(double value)
{
    // JSON has no infinity or NaN: such a value is null.
    return std::isfinite(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
}
} // namespace

void WriteTable(std::ostream& out, const TCalcResult& result, bool withCurves)
{
    out << result.command;
    for (size_t i = 0; i < result.selection.size(); ++i)
        out << (i == 0 ? ": " : ", ") << result.selection[i].first << " " << result.selection[i].second;
    out << "\n";
    size_t nameWidth = 0, valueWidth = 0;
    for (const TResultValue& v : result.values) {
        nameWidth = std::max(nameWidth, Width(v.name));
        valueWidth = std::max(valueWidth, Width(ShownText(v)));
    }
    for (const TResultValue& v : result.values)
        out << "  " << Padded(v.name, nameWidth) << "  " << Padded(ShownText(v), valueWidth)
            << (v.unit.empty() ? "" : "  " + v.unit) << "\n";
    if (result.table) {
        std::vector<size_t> widths;
        for (const std::string& c : result.table->columns)
            widths.push_back(Width(c));
        for (const auto& row : result.table->rows)
            for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
                widths[i] = std::max(widths[i], Width(row[i]));
        out << " ";
        for (size_t i = 0; i < widths.size(); ++i)
            out << " " << Padded(result.table->columns[i], widths[i]);
        out << "\n";
        for (const auto& row : result.table->rows) {
            out << " ";
            for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
                out << " " << Padded(row[i], widths[i]);
            out << "\n";
        }
    }
    if (withCurves)
        for (const TResultCurve& c : result.curves) {
            out << "curve " << c.title << ": " << WithUnit(c.xName, c.xUnit) << ", " << WithUnit(c.yName, c.yUnit)
                << "\n";
            for (const auto& [x, y] : c.points)
                out << "  " << NumberText(x) << "  " << NumberText(y) << "\n";
        }
}

nlohmann::ordered_json ResultJson(const TCalcResult& result, bool withCurves, int line, const TBatchInputs* inputs)
{
    nlohmann::ordered_json j;
    if (line > 0)
        j["line"] = line;
    if (inputs) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::object();
        for (const auto& [name, cell] : *inputs)
            cells[name] = cell;
        j["inputs"] = cells;
    }
    j["command"] = result.command;
    for (const auto& [key, value] : result.selection)
        j[key] = value;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const TResultValue& v : result.values) {
        nlohmann::ordered_json item;
        item["value"] = Number(v.value);
        if (v.shown)
            item["shown"] = Number(*v.shown);
        if (!v.text.empty())
            item["text"] = v.text;
        item["unit"] = v.unit;
        values[v.name] = item;
    }
    j["results"] = values;
    if (result.table) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        const TResultTable& table = *result.table;
        for (size_t k = 0; k < table.rows.size(); ++k) {
            const auto& row = table.rows[k];
            nlohmann::ordered_json r;
            for (size_t i = 0; i < row.size() && i < table.columns.size(); ++i) {
                const bool isNumber = k < table.numbers.size() && i < table.numbers[k].size() && table.numbers[k][i];
                if (isNumber && table.numbersWithShown) {
                    nlohmann::ordered_json cell;
                    cell["value"] = Number(*table.numbers[k][i]);
                    bool ok = false;
                    const double shown = QString::fromStdString(row[i]).toDouble(&ok);
                    cell["shown"] = ok ? Number(shown) : nlohmann::ordered_json(row[i]);
                    r[table.columns[i]] = cell;
                } else {
                    r[table.columns[i]] = isNumber ? Number(*table.numbers[k][i]) : nlohmann::ordered_json(row[i]);
                }
            }
            rows.push_back(r);
        }
        j["table"] = rows;
    }
    if (withCurves) {
        nlohmann::ordered_json curves = nlohmann::ordered_json::array();
        for (const TResultCurve& c : result.curves) {
            nlohmann::ordered_json curve;
            curve["title"] = c.title;
            curve["x"] = {{"name", c.xName}, {"unit", c.xUnit}};
            curve["y"] = {{"name", c.yName}, {"unit", c.yUnit}};
            nlohmann::ordered_json points = nlohmann::ordered_json::array();
            for (const auto& [x, y] : c.points)
                points.push_back({Number(x), Number(y)});
            curve["points"] = points;
            curves.push_back(curve);
        }
        j["curves"] = curves;
    }
    if (!result.warnings.empty())
        j["warnings"] = result.warnings;
    if (!result.document.empty())
        j["document"] = result.document;
    return j;
}

namespace {
void AppendCsvField(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
}
} // namespace

std::string CsvField(const std::string& text)
{
    std::string field;
    AppendCsvField(field, text);
    return field;
}

void WriteCsv(std::ostream& out, const TCalcResult& result)
{
    if (!result.curves.empty()) {
        const TResultCurve& c = result.curves.front();
        out << CsvField(WithUnit(c.xName, c.xUnit)) << "," << CsvField(WithUnit(c.yName, c.yUnit)) << "\n";
        for (const auto& [x, y] : c.points)
            out << NumberText(x) << "," << NumberText(y) << "\n";
        return;
    }
    if (result.table) {
        for (size_t i = 0; i < result.table->columns.size(); ++i)
            out << (i ? "," : "") << CsvField(result.table->columns[i]);
        out << "\n";
        for (const auto& row : result.table->rows) {
            for (size_t i = 0; i < row.size(); ++i)
                out << (i ? "," : "") << CsvField(row[i]);
            out << "\n";
        }
        return;
    }
    std::string header, line;
    for (const TResultValue& v : result.values) {
        header += (header.empty() ? "" : ",") + CsvField(WithUnit(v.name, v.unit));
        line += (line.empty() ? "" : ",") + CsvField(ShownText(v));
    }
    out << header << "\n" << line << "\n";
}

std::string BatchCsvHeader(const TBatchInputs& inputs, const TCalcResult& result)
{
    std::string header = "line";
    for (const auto& input : inputs)
        header += "," + CsvField("--" + input.first);
    for (const TResultValue& v : result.values)
        header += "," + CsvField(WithUnit(v.name, v.unit));
    return header;
}

std::string BatchCsvLine(int line, const TBatchInputs& inputs, const TCalcResult& result,
                         const TCalcResult& headerResult)
{
    std::string text;
    AppendBatchCsvLine(text, line, inputs, result, headerResult);
    return text;
}

void AppendBatchCsvLine(std::string& out, int line, const TBatchInputs& inputs, const TCalcResult& result,
                        const TCalcResult& headerResult)
{
    char number[16];
    out.append(number, size_t(std::to_chars(number, number + sizeof number, line).ptr - number));
    for (const auto& input : inputs) {
        out += ',';
        AppendCsvField(out, input.second);
    }
    // The values mostly come in the header's order: each is looked for from the one after the last found.
    size_t next = 0;
    for (const TResultValue& h : headerResult.values) {
        out += ',';
        const TResultValue* v = nullptr;
        for (size_t k = 0; k < result.values.size() && !v; ++k) {
            const TResultValue& candidate = result.values[(next + k) % result.values.size()];
            if (candidate.name == h.name) {
                v = &candidate;
                next = (next + k + 1) % result.values.size();
            }
        }
        if (!v)
            continue;
        if (!v->text.empty())
            AppendCsvField(out, v->text);
        else if (const double shown = v->shown ? *v->shown : v->value; std::isfinite(shown))
            AppendFloatToDotStr(out, shown); // a number needs no quotes
    }
}

std::vector<std::string> ValuesOutsideHeader(const TCalcResult& result, const TCalcResult& headerResult)
{
    std::vector<std::string> names;
    for (const TResultValue& v : result.values)
        if (!headerResult.Find(v.name))
            names.push_back(v.name);
    return names;
}

void RefuseNonFinite(TCalcResult& result)
{
    for (const TResultValue& v : result.values)
        if (!std::isfinite(v.value) || (v.shown && !std::isfinite(*v.shown)))
            throw ECalcRefusal("The result " + WithUnit(v.name, v.unit) +
                               " is not a finite number for these inputs: no result is given.");
    for (TResultCurve& c : result.curves)
        std::erase_if(c.points, [](const std::pair<double, double>& p) {
            return !std::isfinite(p.first) || !std::isfinite(p.second);
        });
    if (result.table)
        for (size_t k = 0; k < result.table->numbers.size() && k < result.table->rows.size(); ++k)
            for (size_t i = 0; i < result.table->numbers[k].size(); ++i)
                if (std::optional<double>& n = result.table->numbers[k][i]; n && !std::isfinite(*n)) {
                    n.reset();
                    if (i < result.table->rows[k].size())
                        result.table->rows[k][i].clear();
                }
}

// A message on the error stream, each of its lines after prefix: the catalogue's messages break their lines with
// a carriage return (a terminal would write the second line over the first), written here as newlines.
void AppendMessage(std::string& out, std::string_view text, std::string_view prefix)
{
    out += prefix;
    for (size_t i = 0;;) {
        size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end == text.size()) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, end - i);
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        if (end + 1 < text.size()) { // a break at the end of the text is the message's own newline
            out += '\n';
            out += prefix;
        }
        i = end + 1;
    }
    out += '\n';
}

void WriteMessage(std::ostream& err, const std::string& text, const std::string& prefix)
{
    std::string lines;
    AppendMessage(lines, text, prefix);
    err << lines;
}
