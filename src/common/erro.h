#pragma once
// The data error of the program: a data file that cannot be read or written, or a value that
// cannot be stored (a money value out of range). Its text is the Portuguese message the user sees;
// a save that catches it has written nothing (its transaction rolls back).
#include <QString>
#include <stdexcept>

namespace cavoro {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};

}  // namespace cavoro
