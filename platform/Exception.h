#pragma once
#include <QString>
#include <exception>

// The one error the game raises (a failed settings write); shown by the error box.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : Message(std::move(message)), m_utf8(Message.toUtf8()) {}
    const char *what() const noexcept override { return m_utf8.constData(); }
    QString Message;

private:
    QByteArray m_utf8;
};
