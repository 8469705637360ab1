#pragma once
// Reading the tables of an outside data file, as the import of a previous system needs them.
//
// FonteTabelas is the reading interface; LeitorMdb reads real Access files (Jet 3 and Jet 4)
// through libmdb. Each value keeps its own type: QString for text and memo, qint64 for whole
// numbers, Money for currency, float and double for single and double numbers, QDateTime (UTC,
// no time-zone shifts) for dates, bool for yes/no, a QString with a decimal comma for decimal
// numbers; an empty field is a null QVariant. textoDigitado() gives a value's text form.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace cavoro {

class ErroLeitura : public std::runtime_error {
public:
    explicit ErroLeitura(const QString& m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};

// One table as read: column names as the file spells them, rows in the file's own order.
struct TabelaLida {
    QStringList colunas;
    std::vector<std::vector<QVariant>> linhas;

    // Position of a column, found without regard to case; -1 when the table has none.
    int indice(const QString& coluna) const;
};

class FonteTabelas {
public:
    virtual ~FonteTabelas() = default;
    // Every row of a table (its name found without regard to case). Throws ErroLeitura with a
    // message the user can read when the table cannot be read.
    virtual TabelaLida le(const QString& tabela) = 0;
};

// An Access file read through libmdb. Each read runs in a child process, so that a damaged file
// can at worst end that child: the program reports the file as unreadable and goes on.
class LeitorMdb : public FonteTabelas {
public:
    // `nomeMostrado` names the file in messages (e.g. "IMPORTAR/ESTO.Mdb"); the file name when empty.
    explicit LeitorMdb(QString caminho, QString nomeMostrado = {});
    TabelaLida le(const QString& tabela) override;

    // Longest wait for the reading child without any progress before it is given up (tests).
    void defineEspera(int milissegundos) { esperaMs_ = milissegundos; }

private:
    QString caminho_;
    QString nome_;
    int esperaMs_ = 60000;
};

// The text form of a value, as the import copies it into text columns: text unchanged; whole
// numbers in digits; currency, single and double numbers with a decimal comma, no thousands
// separator and no trailing zeros ("263,5", "0,15"); dates "dd/mm/yyyy", with " hh:mm:ss" when
// they carry a time, a time alone as "hh:mm:ss"; yes/no as "Verdadeiro"/"Falso"; null as "".
QString textoDigitado(const QVariant& valor);

// A date of the Access files (days since 30/12/1899, the fraction the time of day) as a UTC
// date-time; an invalid one when the number is out of any calendar.
QDateTime dataDoAccess(double dias);

}  // namespace cavoro
