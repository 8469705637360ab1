#pragma once
// Stock movement documents without any widget: a document is every row of the movement file that
// carries its code, the header repeated on each row, one row per product line. Here: reading a
// document back as the editor shows it, the totals of the editor, the save (movement rows and, on
// an entry, the products tied to or created from its lines), the movement list's queries and the
// deletion, and the payment of a document into the cash book and the payables.
#include "common/cadastro.h"
#include "common/carimbo.h"
#include "common/listafixa.h"
#include "common/money.h"
#include "common/paginas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cavoro::estoque {

inline const QString kEntrada = QStringLiteral("Entrada");
inline const QString kSaida = QStringLiteral("Saída");

// One product line as the editor's grid holds it (every cell text).
struct Linha {
    QString qtda;       // "2", "2,5"
    QString codigo;     // product code (on entries replaced by the save)
    QString descricao;  // product name
    QString valor;      // unit value (cost) as the grid shows it: four decimals at most
    QString subtotal;   // quantity x value, shown only
    QString ncm;        // only lines from a supplier's NF-e
    QString barras;     // likewise
    QString unitario;   // the unit value as stored, every decimal it came with ("" : valor)
    // Loaded from the stored document and not edited since: its product is the code it was stored
    // with, whatever the product is called now. A line typed or edited is tied by its description.
    bool guardada = false;
};

struct Documento {
    QString cd;  // "" while the document is new
    QString fornecedor;
    QString documento;
    QString operacao = kEntrada;
    QString vv1 = QStringLiteral("0,00");  // products
    QString vv2 = QStringLiteral("0,00");  // freight
    QString vv3 = QStringLiteral("0,00");  // taxes
    QString vv4 = QStringLiteral("0,00");  // discount
    QString vv5 = QStringLiteral("0,00");  // total
    std::vector<Linha> linhas;
    // vv1 to vv5 as stored, for a loaded document: a total still showing its stored value is
    // written back as it was stored, never in the form the box shows it.
    QStringList totaisGuardados;
    Carimbo carimbo;  // the stored document as loaded or last saved (nothing while new)
};

// --- the editor's arithmetic

// A money or quantity text as the editor reads it: Brazilian text, the comma the decimal separator
// and a point only ever between thousands ("1.234,56"; "2.5" reads 25). The boxes never hold a
// point typed or pasted as a decimal: it became the comma there. nullopt when it is not a number
// (empty reads as zero).
std::optional<Money> leNumero(const QString& texto);
// Quantity x value of a line, every decimal of both, rounded once to the cent, "###,##0.00"; ""
// when one of them is not a number.
QString subtotal(const QString& qtda, const QString& valor);
// VV1 + VV2 + VV3 - VV4, "###,##0.00" (texts that are not numbers count as zero).
QString totalDocumento(const QString& vv1, const QString& vv2, const QString& vv3, const QString& vv4);
// A total moved by a line total (adding or taking back a line), "###,##0.00".
QString somaTexto(const QString& total, const QString& parcela, bool subtrai = false);
// A unit value typed or taken from a file as it is stored: Brazilian text with every decimal it
// came with (two at least, ten at most: "0,0333333333", "10,00", "1.234,5"→"1.234,50"); nullopt when
// it is not a number or carries more than ten decimals.
std::optional<QString> unitarioGuardado(const QString& texto);
// A stored unit value as the grid shows it: two to four decimals ("0,0333"); a text that is no
// number shows as it is.
QString unitarioMostrado(const QString& guardado);
// What a total box writes: the stored text while the box still shows the stored value, else what
// the box holds.
QString totalGuardado(const QString& guardado, const QString& mostrado);
// The supplier box's leaving rule: no apostrophe, no double quote, no leading blank; a name among
// `aceitos` (picked from the list of suppliers, or the one the document was loaded with) stays as
// it is, so a supplier keeps the one name its register gave it.
QString regraFornecedor(const QString& nome, const QStringList& aceitos = {});
// The operations a document takes: "Entrada" or "Saída"; any other text is refused.
const ListaFixa& operacoes();

// --- reading

// The document of a code as the editor loads it: header from its first row, totals formatted
// "###,###.00" (their stored texts kept beside), one line per row in the order written, each unit
// value kept as stored and shown with four decimals, line totals computed from all its decimals.
std::optional<Documento> leDocumento(const QString& cd);

// A product found by the editor's code or name box.
struct ProdutoAchado {
    QString cd;
    QString nome;
    QString custo;  // A10 as stored
};
std::optional<ProdutoAchado> produtoPorCodigo(const QString& cd);
// The first product whose name equals the text (case and accents ignored).
std::optional<ProdutoAchado> produtoPorNome(const QString& nome);
// Supplier names (in name order) and product names (in internal-code order) of the editor's lists.
QStringList nomesFornecedores();
QStringList nomesProdutos();

// --- the save

// Why a save was refused before anything was written (the message is the user's).
struct Recusa {
    QString mensagem;
};

// Writes the document: a new one (empty cd) takes the next code of the movement file, an old one
// keeps its code and has its rows replaced. Every row is dated `dia`. On an entry each line typed
// or edited is tied to the first product of the same name, or a product is created from the line
// (priced from its cost and `margem`); a line loaded and not edited (Linha::guardada) and every
// line of an exit keep their code. The movement rows and the products are
// written together or not at all. A stored document (cd given) is replaced only while it is still
// stored as `doc.carimbo` stamped it (RegistroMudou otherwise, nothing written); one whose rows
// would be written as they are stored, in whatever order they are stored (nothing changed, no
// product to create), is left as it is, its date too. Returns the code;
// throws Recusa for a margin or a quantity that is not a number, DbError when a file cannot be
// written.
struct Gravado {
    QString cd;
    QStringList produtosCriados;  // codes of the products created
    Carimbo carimbo;              // the document as saved
    QStringList totais;           // vv1 to vv5 as they are stored now
};
Gravado grava(const Documento& doc, const QString& margem, const QDate& dia);

// Deletes every row of a document (products, cash-book rows and payables it led to stay). A
// document no longer stored is RegistroMudou, nothing deleted; this program's editor showing it
// is told.
void apaga(const Carimbo& listado);

// --- the movement list

// The stamps of the documents a list page shows (every row of each), in the order of `codigos`:
// a deletion from the list acts only while the document is stored as listed.
std::vector<Carimbo> carimbos(const QStringList& codigos);

struct Listado {
    QString data;  // dd/mm/yyyy
    QString operacao;
    QString fornecedor;
    QString documento;
    QString cd;
};
// One line per document, ordered by date then code, read a page at a time (the documents of a
// period or of the whole history).
LeitorPaginado leitorDoPeriodo(const QDate& de, const QDate& ate);
LeitorPaginado leitorDeTodos();
Listado listadoDe(const Row& r);
// Documents whose supplier contains the text (as typed, case and accents ignored; an empty text
// gives them all), read a page at a time as well.
LeitorPaginado leitorDoFornecedor(const QString& parte);
// Documents with at least one line whose product code contains the text, a page at a time.
LeitorPaginado leitorDoProduto(const QString& parte);

// --- the payment of a document

inline const QString kCaixa = QStringLiteral("CAIXA");
inline const QString kContasAPagar = QStringLiteral("CONTAS A PAGAR");

// Where a payment line goes: "CAIXA" or "CONTAS A PAGAR".
const ListaFixa& destinos();

struct LinhaPagamento {
    QString destino;  // one of destinos(); a line with any other is refused, nothing posted
    QString data;     // dd/mm/yyyy: the due date of a payable
    QString valor;    // "###,##0.00"
};
// Whether a debit of the cash book or a payable already carries this supplier and document number.
bool jaLancado(const QString& fornecedor, const QString& documento);
// Posts every line: a cash-book debit of today for "CAIXA", an open payable due on the line's day
// for "CONTAS A PAGAR"; all of them or none. Unless `deNovo` (the user was told and said yes),
// whether the document is already posted (jaLancado) is looked up inside the unit of work that
// posts: then nothing is written and nullopt comes back. A payment of a stored document (the
// editor's stamp `carregado`; null for a document never saved) posts only while that document is
// still stored as stamped (RegistroMudou otherwise, nothing posted). Returns how many records were
// written. Throws DbError.
std::optional<int> lancaPagamento(const QString& fornecedor, const QString& documento,
                                  const std::vector<LinhaPagamento>& linhas, bool deNovo = false,
                                  const Carimbo* carregado = nullptr);

}  // namespace cavoro::estoque
