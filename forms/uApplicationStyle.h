#pragma once
// The application styles: the native look "Windows" and five looks of our own, switched by name for the whole
// program, and the one setting the program keeps in "application.ini" (section "APP_STYLE", key "STYLE").
#include <QString>
#include <QStringList>
#include <QVector>

class QComboBox;
class QStyle;

struct TStyleType {
    int Id = 0;
    QString StyleName;       // the style's own name, as stored in the settings file
    QString StyleComboAlias; // the text shown in the drop-down list
};

class TCvnApplicationStyle
{
public:
    // Stores the path, builds the style table and applies the style saved in the settings file.
    explicit TCvnApplicationStyle(const QString& APathtoIniFile);
    ~TCvnApplicationStyle();

    // Fills the list with the aliases (sorted), each carrying its Id as Qt::UserRole data, and selects the
    // style in use.
    void ShowApplicationStylesInComboBox(QComboBox* AComboBox) const;
    // Switches to the style with that Id (a negative or unknown Id switches nothing) and writes its name, or an
    // empty value, into the settings file. A file that cannot be written raises ECvnError.
    void ApplyStyleAndSaveIniFile(qint64 AStyleId);

    const QVector<TStyleType>& Styles() const { return FAppStyleArray; }
    QString PathToIniFile() const { return FPathToIniFile; }

    // The style manager of the program.
    static QStringList StyleNames();               // registered styles, in registration order
    static bool TrySetStyle(const QString& name);  // false (and nothing changes) for an unknown name
    static QString ActiveStyleName();
    static QString StyleAlias(const QString& styleName);
    // One shared instance of the native look, for controls that keep it under every style.
    static QStyle* NativeStyle();

    static constexpr const char* NativeStyleName = "Windows";
    static constexpr const char* StartupStyleName = "Windows10 Blue";
    static constexpr const char* IniSection = "APP_STYLE";
    static constexpr const char* IniKey = "STYLE";
    // Appended to the name of a damaged settings file that is set aside.
    static constexpr const char* DamagedSuffix = ".damaged";

private:
    void BuildStyleTable();
    void ApplySavedStyle();
    // Renames a settings file that cannot be read with DamagedSuffix and reports it once.
    void SetAsideDamagedFile();
    // Writes the style name; a file found damaged on the way is set aside and a fresh one written. Raises
    // ECvnError "Unable to write to …" when the file cannot be written.
    void WriteStyleName(const QString& name);

    QVector<TStyleType> FAppStyleArray;
    QString FPathToIniFile;
};
