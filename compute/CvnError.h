#pragma once
#include <QString>
#include <stdexcept>

// A user-facing error: its message is what the user reads.
class ECvnError : public std::runtime_error
{
public:
    explicit ECvnError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};
