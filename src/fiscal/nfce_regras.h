#pragma once
// What the stored-note screens share: the NFC-e settings as the services take them, the folders,
// opening a folder or a program outside the program (tests replace both), and the stored notes
// read for the list, the stored-note window, the cancellation and the voiding.
#include "common/db.h"
#include "common/money.h"
#include "settings/configuracoes.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace cavoro {

// The NFC-e settings row as the tax authority's services take it.
struct ConfigNfce {
    bool vazio = true;      // no settings row
    QString sigla;          // "UF" as stored
    int uf = 0;             // state code; 0 for any text outside the table
    int ambiente = 0;       // 1 "Produção", 2 "Homologação", 0 anything else
    QString tc;             // "A1" or "A3" as stored
    int tipoCertificado = 2;
    QString arquivoCertificado;  // the A1 file in the program folder ("" for a token)
    QString senha;               // the A1 password, still sealed (the component opens it at use)
    QString cnpj, ie, serie, cboUTC;
    QString nome, endereco, cidade, cep, fone;
    // Issuer lines as the DANFE and the e-mail print them.
    QString linhaCidade() const;  // CIDADE - UF - cep
    QString linhaFone() const;    // "Telefone(s): " + FONE
};
ConfigNfce leConfigNfce();
// The same from a settings row already read.
ConfigNfce configNfce(const Registro& r);
int ambienteNfce(const QString& amb);

// "CNPJ: 11.222.333/0001-81" from the digits of a CNPJ; other texts are kept as they are.
QString linhaCnpj(const QString& cnpj);
// A note number as typed, zero-padded to six digits; a text that is no number stays as typed.
QString numeroNota(const QString& texto);
// The length of a reason without its trailing blanks (the counter beside the reason box).
int tamanhoMotivo(const QString& motivo);

// Folders of the program folder the screens hand over.
QString pastaAutorizadas();  // NFCE_autorizadas
// The authorised document of a key: NFCE_autorizadas/NFCE_<key>.xml.
QString arquivoAutorizado(const QString& chave);

// Outside the program: a folder in the desktop's file manager, a program with an argument list.
// Both answer false when nothing could be started; tests take them over.
bool abrePastaNoDesktop(const QString& pasta);
bool iniciaPrograma(const QString& programa, const QStringList& argumentos);
struct SaidasNfce {
    std::function<bool(const QString&)> pasta;
    std::function<bool(const QString&, const QStringList&)> programa;
};
void defineSaidasNfce(SaidasNfce s);

// One stored note: its row of NF and its items of GR.
struct ItemGuardado {
    QString quantidade, descricao, unidade, unitario, total, codigo, ncm, barras, st, tributos;
};
struct NotaGuardada {
    bool achou = false;
    Row nota;  // the NF row (empty when not found)
    std::vector<ItemGuardado> itens;
    Money tributos;  // sum of the items' approximate tax
};
// Reads the note's row and items (money columns in "###,##0.00").
NotaGuardada leNotaGuardada(const QString& numero);
// A note counts as authorised when it holds a protocol.
bool notaAutorizada(const Row& nota);

// Stored notes may be deleted only while they were never authorised, cancelled or voided.
// "" when the note may go, else the reason it may not.
QString impedimentoExclusao(const QString& numero);
// Deletes the note's items and its row in one commit (both files or neither), unless the note
// was authorised, cancelled or voided meanwhile. Throws DbError when nothing was deleted.
void apagaNota(const QString& numero);

}  // namespace cavoro
