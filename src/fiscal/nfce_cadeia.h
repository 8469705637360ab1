#pragma once
// The NFC-e emission chain: the note and batch numbers with the note's rows, the document filled
// from the item list and the NFC-e settings, its signature and QR group, the validation of the
// note and of the batch, the transmission and the authorised document. The boxes of the chain
// form are the members below; the form (Nfce_gera) only shows them.
//
// The note's rows (note, items, batch) are one unit of work, from the numbering to the moment
// before the sending: its write locks keep the numbers ours while the note is built, signed and
// validated in memory, the note and batch files are written once, and one commit stores every
// row. A step that fails before that commit rolls the unit back (nothing was written, the next
// note takes the same numbers) and then shows the error. A note that was sent keeps its rows
// whatever came back: its number may be known to the authority.
#include "common/db.h"
#include "fiscal/lote.h"
#include "fiscal/nfce_itens.h"
#include "fiscal/nfce_valores.h"
#include "settings/configuracoes.h"

#include <QString>
#include <functional>
#include <memory>

namespace cavoro::nfe {
class Certificado;
}

namespace cavoro::nfce {

// How the chain ended.
enum class Fim {
    NaoIniciada,   // nothing was numbered (settings or schemas missing, numbers exhausted)
    Numerada,      // numbered and its rows written; not sent yet
    Desfeita,      // stopped before sending; the note's rows were removed
    SemResposta,   // sent, no answer came back (transport failure, time limit)
    NaoAutorizada, // answered without authorisation (rejection, denial)
    Autorizada,
};

class CadeiaNfce {
public:
    explicit CadeiaNfce(ListaItens& lista);
    virtual ~CadeiaNfce();

    // The boxes of the chain form.
    QString A1, IDLote, ttrib, SERIE, CboUTC, DD1, DD2, DD3, DD4, DD5;
    QString AMB, verpp, tc, RNFE, XmlGerado, T2, nnn, NF1, DAT, DAT2, DAT4;
    QString ema;  // the e-mail address last typed for the XML
    bool Check1 = false;

    // Shows the roll-back window over the validation log (set by the form; tests leave it unset).
    std::function<void()> mostraDesfazimento;

    // The load step and the whole chain.
    Fim executa();
    Fim fim() const { return fim_; }
    // The item list the chain emits.
    const ListaItens& lista() const { return lista_; }
    // The note's values (totals, discount, payments) as the chain computed them.
    const ValoresNota& valores() const { return valores_; }
    // What the chain form's close does: empties the item list after an authorisation.
    void fecha();

    // The steps, each calling the next as its last act.
    void passo1();
    void passo2();
    void passo3();
    void passo4();
    void passo5();
    // The transmission (a measurement of the local part replaces it).
    virtual void passo6();

    // Reads the NFC-e settings (once: every step uses this reading) and fills the header boxes;
    // false (with the message shown) when the chain cannot start.
    bool carrega();

private:
    void geraa1();
    void geraa3();
    void transmite(bool a1, const QString& textoMotivo);
    // Stops the chain: the note's rows rolled back (or removed, once committed), then the error
    // (if any) shown.
    void desfaz(const QString& erro, bool mostraLog = false);
    void falha(const QString& erro);
    // Rolls back the unit of work of the note's rows when it is still open.
    void largaUnidade();

    // The notes file, for the updates of the note's own row after the sending.
    Db& notas();
    // The handle of one of the note's files inside the open unit of work.
    Db& naUnidade(const FileLayout& arquivo);

    ListaItens& lista_;
    ValoresNota valores_;
    Registro config_;  // the NFC-e settings as carrega() read them
    QString schemas_, log_;  // the schemas folder and the validation log, found once
    std::unique_ptr<UnidadeDeTrabalho> uow_;  // the note's rows, from the numbering to the commit
    QByteArray xmlNota_;  // the signed note with its QR group
    std::shared_ptr<const nfe::Certificado> cert_;  // taken before the numbering
    QString erroCertificado_;
    nfe::LoteNFe lote_;
    std::unique_ptr<Db> db_;
    Fim fim_ = Fim::NaoIniciada;
    bool gravada_ = false;      // the note's rows are committed
    bool loteGravado_ = false;  // ... with a batch row of its own
};

// Removes a note's item rows and its note row, and its batch row when one was written, in one
// commit.
void desfazNota(const QString& numeroNota, const QString& numeroLote = {});

// The QR-code text of a signed note and, in `urlConsulta`, the consultation address, hashed with
// the settings' CSC under its identifier ("Token:"). Empty when the state has no QR address or the
// CSC is empty (with the message shown).
QString qrcodenfce(const QString& chave, int ambiente, QString& urlConsulta);

// The next note number ("000001" for an empty table) and the next batch number ("0000001").
QString proximaNota();
QString proximoLote();

// Delivered fiscal files: builds the municipality tables from the delivered list and the
// approximate-tax table from a shop's "ibpt.csv" when theirs are empty. Cheap when done.
void garanteArquivosEntregues();

}  // namespace cavoro::nfce
