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

// The captions of the secret settings (settings record, NFC-e settings, remote databases) that are
// sealed but cannot be opened by this installation's key: sealed by another installation, as in a
// restored backup, which never carries the key. They read as empty until typed again.
QStringList segredosDeOutraInstalacao();

// The settings record with `nome` and `x2` decoded; an empty Registro when the table has no row.
Registro leEmpresa();
// Edits the first row of the settings record with the columns given: `nome` and `x2` are encoded
// with codifica, secret columns sealed; columns not given keep their values. False when the table
// has no row (nothing written). Throws DbError when the file fails.
bool gravaEmpresa(const Fields& campos);
// The same, with service addresses of table `enderecos` (key, address; see gravaEnderecoServico)
// in the same transaction: the settings form's save is written whole or not at all.
bool gravaEmpresa(const Fields& campos, const QList<QPair<QString, QString>>& enderecos);

// The NFC-e settings row; an empty Registro when the table has no row.
Registro leNfce();
// Edits the NFC-e settings row (secret columns sealed). False, silently, when the table is empty.
bool gravaNfce(const Fields& campos);

// The addresses of the outside services, one setting per key in table `enderecos` of cavoro1.Mdb:
// "manual" (online manual), "whatsapp" (host of the click-to-chat address), "relay" (mail relay,
// base of its "/api/" folder), "revenda_email", "treinamento", "chamado", "chat", "duvidas"
// (support and resale pages), "backup_xml" (the notes backup page), "cep" (postal-code service),
// "os_site" (the folder of the service-order site update).
// A key the shop never set gets its default, written into the table so that it can be changed
// there. An address defined in memory (tests, a relay of the installation) wins over the table.
QString enderecoServico(const QString& chave);
// The built-in default of a key (https, but for the postal-code service's published http address).
QString enderecoServicoPadrao(const QString& chave);
// Defines an address in memory for the rest of the run; an empty text removes the definition.
void defineEnderecoServico(const QString& chave, const QString& url);
// Stores the shop's address of a key in table `enderecos`; an empty text clears it, so the default
// is used. Throws DbError when the file fails.
void gravaEnderecoServico(const QString& chave, const QString& url);

// The receipt printer settings of the settings record (columns `cupomcp`, the code page, and
// `cupomimpressora`, the queue; empty: CP850 and the default printer) put into common/ui/impressao.h.
void carregaConfigCupom();

}  // namespace cavoro
