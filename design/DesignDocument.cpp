/*
 * Turns a design held as one value into indented JSON text and back, and compares two selections.
 * Writing builds the tree in the order the keys are assigned, because the ordered JSON type keeps
 * insertion order; moving an assignment therefore changes the layout of the file. Reading goes
 * from coarse to fine: size and nesting of the raw text, syntax, format name, version, and then
 * the parts through a typed reader that throws ECvnError with the path of the offending key. Parts
 * that are absent leave the defaults of the structures in place, and keys the reader doesn't ask
 * for are ignored.
 */
#include "design/DesignDocument.h"
#include "compute/CvnError.h"
#include "compute/JsonNesting.h"
#include <nlohmann/json.hpp>
#include <cmath>

using json = nlohmann::ordered_json;

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

// The user core's numbers under their JSON names, in the order written.
struct TUserCoreField {
    // Writer, reader and comparison of a user core loop over this table, so a row added here takes
    // part in all three. Renaming a key makes the value in existing files read as missing.
    const char* key;
    TCatalogueValue TCoreData::*value;
};
const TUserCoreField UserCoreFields[] = {
    {"ae", &TCoreData::ae},   {"amin", &TCoreData::amin}, {"an", &TCoreData::an},
    {"ar", &TCoreData::ar},   {"cdf", &TCoreData::cdf},   {"coilHeight", &TCoreData::coilHeight},
    {"k1", &TCoreData::k1},   {"k2", &TCoreData::k2},     {"le", &TCoreData::le},
    {"ln", &TCoreData::ln},   {"rth", &TCoreData::rth},   {"ve", &TCoreData::ve},
};

// A missing or non-finite number gets no key at all, and UserCoreOf then reads it back as a
// missing value.
json UserCoreJson(const TCoreData& core)
{
    json j = json::object();
    j["name"] = Utf8(core.name);
    j["id"] = core.id;
    for (const TUserCoreField& f : UserCoreFields)
        if ((core.*f.value).has_value() && std::isfinite(*(core.*f.value)))
            j[f.key] = *(core.*f.value);
    j["lowProfile"] = core.lowProfile;
    j["withHole"] = core.withHole;
    j["showsRth"] = core.showsRth;
    return j;
}

// A non-finite result is stored as its text, e.g. "inf". As a JSON number it would be dumped as
// null, which TabOf skips, so the result would be lost. It reads back as a text, not as a double.
json ResultJson(const TDesignResult& r)
{
    if (const double* v = std::get_if<double>(&r))
        return std::isfinite(*v) ? json(*v) : json(Utf8(DesignResultText(r))); // JSON has no infinity
    return Utf8(std::get<QString>(r));
}

// Typed reads of one object, naming the key's path in the refusal.
class TReader
{
public:
    // Holds a reference to the JSON object, not a copy, so the parsed document must outlive the
    // reader. The type is checked here so that later lookups and loops over the members can rely
    // on having an object.
    TReader(const json& object, QString path) : FObject(object), FPath(std::move(path))
    {
        if (!FObject.is_object())
            Wrong(FPath, "an object");
    }

    // A key set to null counts as missing, so the typed reads below fall back to their empty value
    // for both. The pointer refers into the parsed document.
    const json* Find(const char* key) const
    {
        const auto it = FObject.find(key);
        return it == FObject.end() || it->is_null() ? nullptr : &*it;
    }
    QString PathOf(const char* key) const { return FPath.isEmpty() ? QString::fromLatin1(key) : FPath + '.' + key; }

    QString Text(const char* key) const
    {
        const json* v = Find(key);
        if (!v)
            return {};
        if (!v->is_string())
            Wrong(PathOf(key), "a text");
        return QString::fromStdString(v->get<std::string>());
    }
    // Empty only when the key is missing or null; another type throws. A number written with a
    // fraction is refused even if it is whole: 12 passes, 12.0 does not.
    std::optional<qint64> Integer(const char* key) const
    {
        const json* v = Find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_number_integer())
            Wrong(PathOf(key), "a whole number");
        // The parser keeps non-negative integers as unsigned 64-bit values. One above
        // 9223372036854775807 would turn negative in the conversion to qint64, so it is refused
        // first.
        if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            Wrong(PathOf(key), "a whole number of at most 19 digits");
        return v->get<qint64>();
    }
    // Whole numbers are accepted too: 76 reads as 76.0.
    std::optional<double> Number(const char* key) const
    {
        const json* v = Find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_number())
            Wrong(PathOf(key), "a number");
        return v->get<double>();
    }
    bool Flag(const char* key) const
    {
        const json* v = Find(key);
        if (!v)
            return false;
        if (!v->is_boolean())
            Wrong(PathOf(key), "true or false");
        return v->get<bool>();
    }
    std::optional<TReader> Object(const char* key) const
    {
        const json* v = Find(key);
        if (!v)
            return std::nullopt;
        return TReader(*v, PathOf(key));
    }
    const json& Json() const { return FObject; }
    const QString& Path() const { return FPath; }

    [[noreturn]] static void Wrong(const QString& path, const char* expected)
    {
        // Both arguments go into one arg call, which substitutes in a single pass. The path can
        // contain names taken from the file, and with chained calls a "%2" in such a name would
        // itself be replaced.
        throw ECvnError(QStringLiteral("The design file is damaged: \"%1\" is not %2.").arg(path, QLatin1String(expected)));
    }

private:
    const json& FObject;
    QString FPath;
};

// The key must be present and not null, since the value is used without a test; SelectionOf asks
// Find first. The range check also makes the narrowing to int lossless.
int Temperature(const TReader& r, const char* key)
{
    const std::optional<qint64> t = r.Integer(key);
    if (*t < -1000 || *t > 1000)
        TReader::Wrong(r.PathOf(key), "a temperature in °C");
    return int(*t);
}

TCoreData UserCoreOf(const TReader& r)
{
    TCoreData core;
    core.name = r.Text("name");
    core.id = r.Integer("id").value_or(0);
    for (const TUserCoreField& f : UserCoreFields)
        core.*f.value = r.Number(f.key);
    // These two are whole numbers in a user core, whereas the selection's "core" object holds the
    // same names as true or false.
    core.lowProfile = int(r.Integer("lowProfile").value_or(0));
    core.withHole = int(r.Integer("withHole").value_or(0));
    core.showsRth = r.Flag("showsRth");
    core.valid = 5;
    return core;
}

TDesignSelection SelectionOf(const TReader& r)
{
    TDesignSelection s;
    s.page = r.Text("page");
    s.coreTab = r.Text("coreTab");
    s.materialTab = r.Text("materialTab");
    if (const std::optional<TReader> core = r.Object("core")) {
        s.coreName = core->Text("name");
        s.coreId = core->Integer("id").value_or(0);
        s.lowProfile = core->Flag("lowProfile");
        s.withHole = core->Flag("withHole");
    }
    if (const std::optional<TReader> user = r.Object("userCore"))
        s.userCore = UserCoreOf(*user);
    if (const std::optional<TReader> material = r.Object("coreMaterial")) {
        s.coreMaterialName = material->Text("name");
        s.coreMaterialId = material->Integer("id").value_or(0);
    }
    if (r.Find("temperature"))
        s.temperature = Temperature(r, "temperature");
    s.material = r.Text("material");
    return s;
}

TDesignTab TabOf(const TReader& r)
{
    TDesignTab tab;
    if (const std::optional<TReader> inputs = r.Object("inputs"))
        for (const auto& [name, value] : inputs->Json().items()) {
            // Inputs must be texts even where they look like numbers: "250" passes, 250 is
            // refused, and so is null.
            if (!value.is_string())
                TReader::Wrong(inputs->Path() + '.' + QString::fromStdString(name), "a text");
            tab.inputs[QString::fromStdString(name)] = QString::fromStdString(value.get<std::string>());
        }
    if (const std::optional<TReader> results = r.Object("results"))
        for (const auto& [name, value] : results->Json().items()) {
            const QString key = QString::fromStdString(name);
            // The JSON type decides which alternative the result takes. A null is passed over,
            // leaving the result out as if never calculated.
            if (value.is_number())
                tab.results[key] = value.get<double>();
            else if (value.is_string())
                tab.results[key] = QString::fromStdString(value.get<std::string>());
            else if (!value.is_null())
                TReader::Wrong(results->Path() + '.' + key, "a number or a text");
        }
    return tab;
}

} // namespace

// Compares a user core by what the file stores: the numbers of the table, name, id and three
// flags. Its valid member takes no part. The defaulted comparison of TDesignDocument uses this
// operator for its selection.
bool operator==(const TDesignSelection& a, const TDesignSelection& b)
{
    const auto sameCore = [](const std::optional<TCoreData>& x, const std::optional<TCoreData>& y) {
        if (x.has_value() != y.has_value())
            return false;
        // Both sides agree on has_value by now, so an empty x means that both are empty, which
        // counts as equal.
        if (!x)
            return true;
        for (const TUserCoreField& f : UserCoreFields)
            if (!((*x).*f.value == (*y).*f.value))
                return false;
        return x->name == y->name && x->id == y->id && x->lowProfile == y->lowProfile &&
               x->withHole == y->withHole && x->showsRth == y->showsRth;
    };
    return a.page == b.page && a.coreTab == b.coreTab && a.materialTab == b.materialTab &&
           a.coreName == b.coreName && a.coreId == b.coreId && a.lowProfile == b.lowProfile &&
           a.withHole == b.withHole && sameCore(a.userCore, b.userCore) && a.coreMaterialName == b.coreMaterialName &&
           a.coreMaterialId == b.coreMaterialId && a.temperature == b.temperature && a.material == b.material;
}

QString DesignResultText(const TDesignResult& result)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", not
    // "0.30000000000000004". QString::number ignores the locale, so the decimal sign is a point.
    if (const double* v = std::get_if<double>(&result))
        return std::isnan(*v) ? QStringLiteral("nan") : std::isinf(*v) ? QString(*v < 0 ? "-inf" : "inf")
                                                                       : QString::number(*v, 'g', 15);
    return std::get<QString>(result);
}

QByteArray DesignDocumentJson(const TDesignDocument& d)
{
    json j = json::object();
    j["format"] = DesignFormatName;
    j["version"] = DesignFormatVersion;
    j["program"] = Utf8(d.programVersion);
    // A brace list whose elements are all pairs starting with a text becomes a JSON object, not an
    // array; the same form is used for the core, the core material and each tab.
    j["catalogue"] = {{"file", Utf8(d.catalogueFile)}, {"sha256", Utf8(d.catalogueSha256)}};

    const TDesignSelection& s = d.selection;
    json sel = json::object();
    sel["page"] = Utf8(s.page);
    sel["coreTab"] = Utf8(s.coreTab);
    sel["materialTab"] = Utf8(s.materialTab);
    sel["core"] = {{"name", Utf8(s.coreName)}, {"id", s.coreId}, {"lowProfile", s.lowProfile},
                   {"withHole", s.withHole}};
    if (s.userCore)
        sel["userCore"] = UserCoreJson(*s.userCore);
    sel["coreMaterial"] = {{"name", Utf8(s.coreMaterialName)}, {"id", s.coreMaterialId}};
    // Written only when set, so that an unstated temperature stays distinct from 0 °C after
    // reading.
    if (s.temperature)
        sel["temperature"] = *s.temperature;
    sel["material"] = Utf8(s.material);
    j["selection"] = std::move(sel);

    json tabs = json::object();
    for (const auto& [name, tab] : d.tabs) { // std::map: sorted by name, so the file diffs well
        json inputs = json::object(), results = json::object();
        for (const auto& [field, value] : tab.inputs)
            inputs[Utf8(field)] = Utf8(value);
        for (const auto& [field, value] : tab.results)
            results[Utf8(field)] = ResultJson(value);
        tabs[Utf8(name)] = {{"inputs", std::move(inputs)}, {"results", std::move(results)}};
    }
    j["tabs"] = std::move(tabs);
    // Invalid UTF-8 in a text (it cannot come from a QString) is replaced rather than thrown.
    return QByteArray::fromStdString(j.dump(2, ' ', false, json::error_handler_t::replace) + '\n');
}

TDesignDocument ReadDesignDocument(const QByteArray& text)
{
    // Size and depth are checked on the raw text, before the parser builds a tree from it. A file
    // of exactly 4194304 bytes still passes; the shift by 20 turns that limit into the 4 of the
    // message.
    if (text.size() > DesignMaxBytes)
        throw ECvnError(QStringLiteral("The design file is larger than %1 MB: refused.").arg(DesignMaxBytes >> 20));
    if (JsonNestingDepth(std::string_view(text.constData(), size_t(text.size())), DesignMaxDepth) > DesignMaxDepth)
        throw ECvnError(QStringLiteral("The design file is nested deeper than %1 levels: refused.").arg(DesignMaxDepth));
    // The last argument turns parser exceptions off: a syntax error yields a discarded value,
    // which is reported as an ECvnError like the other refusals.
    const json whole = json::parse(text.begin(), text.end(), nullptr, false);
    if (whole.is_discarded())
        throw ECvnError(QStringLiteral("The file is no design file: it is not readable JSON."));
    // The order of the tests matters: the const operator[] must not be used for a key that doesn't
    // exist, so contains comes first.
    if (!whole.is_object() || !whole.contains("format") || whole["format"] != DesignFormatName)
        throw ECvnError(QStringLiteral("The file is no design file of Corvana (its \"format\" is not \"%1\").")
                            .arg(QLatin1String(DesignFormatName)));
    const TReader r(whole, QString());
    const std::optional<qint64> version = r.Integer("version");
    // With format version 1, a missing version, null or 0 is refused here as damage, 1 is read,
    // and 2 gets the message about a newer program below. This comes before the other parts are
    // read, so a newer layout isn't reported as a damaged key.
    if (!version || *version < 1)
        TReader::Wrong(QStringLiteral("version"), "a format version");
    if (*version > DesignFormatVersion)
        throw ECvnError(QStringLiteral("The design file has format version %1, written by a newer Corvana; this "
                                       "version reads format version %2 and older.")
                            .arg(*version)
                            .arg(DesignFormatVersion));

    // Filled locally and returned only at the end, so a throw from any part hands the caller no
    // half-read design.
    TDesignDocument d;
    d.programVersion = r.Text("program");
    if (const std::optional<TReader> catalogue = r.Object("catalogue")) {
        d.catalogueFile = catalogue->Text("file");
        d.catalogueSha256 = catalogue->Text("sha256");
    }
    if (const std::optional<TReader> selection = r.Object("selection"))
        d.selection = SelectionOf(*selection);
    if (const std::optional<TReader> tabs = r.Object("tabs"))
        for (const auto& [name, tab] : tabs->Json().items())
            d.tabs[QString::fromStdString(name)] = TabOf(TReader(tab, "tabs." + QString::fromStdString(name)));
    return d;
}
