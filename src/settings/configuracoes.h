#pragma once
// The two one-row settings tables: the settings record (table empresa of cavoro1.Mdb) and the
// NFC-e settings (cavoro55.Mdb). Each reader reads the row afresh; nothing is kept in memory.
// The company name and phone are stored through codifica; secret columns through guardasegredo.
#include "common/db.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace cavoro {

// Secret columns: stored sealed, read back in plain only where passed on or put in a masked box.
const QStringList& segredosEmpresa();  // x12, x15
const QStringList& segredosNfce();     // sid, tk, nrcsc

// One settings row as readers see it: every column as text ("" for Null or a missing column),
// looked up without regard to case. Secret columns stay sealed: use segredo() to open one.
class Registro {
public:
    bool vazio() const { return valores_.isEmpty(); }
    QString operator[](const QString& coluna) const { return valores_.value(coluna.toLower()); }
    QString segredo(const QString& coluna) const;
    void define(const QString& coluna, const QString& valor) { valores_.insert(coluna.toLower(), valor); }

private:
    QHash<QString, QString> valores_;
};

// The settings record with `nome` and `x2` decoded; an empty Registro when the table has no row.
Registro leEmpresa();
// Edits the first row of the settings record with the columns given: `nome` and `x2` are encoded
// with codifica, secret columns sealed; columns not given keep their values. False when the table
// has no row (nothing written). Throws DbError when the file fails.
bool gravaEmpresa(const Fields& campos);

// The NFC-e settings row; an empty Registro when the table has no row.
Registro leNfce();
// Edits the NFC-e settings row (secret columns sealed). False, silently, when the table is empty.
bool gravaNfce(const Fields& campos);

// Address of an outside service the program opens in the browser, by key: "manual" (the online
// manual), "whatsapp" (the host of the messaging service's click-to-chat address). A key the
// shop never set gets its usual address, written into the table so that it can be changed there.
QString enderecoServico(const QString& chave);

}  // namespace cavoro
