#pragma once
// The online store's rules, without windows: the lists the publishing and sync screens show, the
// category and subcategory publishing, the product publishing with its photo rows and uploads,
// the stock and price sync, clearing the store, the site data and the store's orders.
//
// Remote failures are never success: a statement the server refuses is counted and named in
// `Resultado::falhas` and the run goes on; a look-up that fails is never taken for "missing" (the
// row is passed by, nothing inserted twice); an update that matched no row is a failure; a lost
// connection stops the run (`interrompido`, ErroRemoto kept) and the caller applies the
// lost-connection rule. Each write step runs in one remote transaction, so a stopped run leaves
// whole steps and a rerun completes it without duplicates; each product is written under a
// savepoint of its own, so a product the store refuses (or takes only with warnings) is undone
// alone and named while the others go; a product without a category, subcategory or second price
// sends NULL where the store's number column takes it, and where it does not the product and the
// missing value are named before anything of it is sent; an error that ends the step's transaction (a deadlock)
// stops the run and says that the step was undone (`desfeita`). A write outside a step (a
// missing category, the site data) runs in a transaction of its own. Values go in the form of
// their column in the store (numbers with a point and the column's decimals). Products whose
// names the store's server takes for one title (its comparison of `item_title`) are named and
// not published over each other. A photo row takes a photo's name only once its upload went; a
// failed upload is tried again next run.
#include "common/money.h"
#include "store/remoto.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace cavoro::loja {

// One row of the product grid `Grid3`.
struct LinhaProduto {
    QString categoria;    // 0
    QString categoriaId;  // 1
    QString sub;          // 2
    QString subId;        // 3
    QString produto;      // 4
    QString estoque;      // 5: store stock, plain number text
    QString valor;        // 6: price 2, "###,##0.00"
    QString itemId;       // 7
    QString foto;         // 8
    bool conflito = false;  // its name collides with another product's in the store: not sent
    bool incompleto = false;  // lacks a value the store's item row requires: named, not sent
};

// One row of the subcategory list `Grid1`.
struct LinhaSub {
    QString categoria;
    QString sub;
    QString categoriaId;
};

struct Listas {
    QStringList categorias;            // `Grid2`
    std::vector<LinhaSub> subcategorias;
    std::vector<LinhaProduto> produtos;
    QString hostUpload;                // `Text1` (publishing screen)
};

// The load step: categories and subcategories by name, products marked exactly "Sim" by internal
// code with their store stock (entries minus sales and exits), price 2 and photo. Throws DbError.
Listas carregaListas(bool leHost);

struct Resultado {
    QStringList falhas;   // one line per statement that failed: what and why
    int enviadas = 0;     // photos uploaded
    bool interrompido = false;
    std::optional<remoto::ErroRemoto> erro;  // what stopped the run
    // The step whose transaction ended with an error (or with the lost connection): what the
    // user is told about it ("A gravação dos produtos foi desfeita..."); empty when none.
    QString desfeita;
    // Another copy of the program was publishing, syncing or clearing the same store: this run
    // sent nothing (kOutraCopiaNaLoja).
    bool outraCopia = false;
    bool ok() const { return falhas.isEmpty() && !interrompido && desfeita.isEmpty() && !outraCopia; }
};

// Marks the products whose names collide (`conflito`) and names each group in `r`: the store's
// server groups the names as the column `item_title` (`item`, its columns) compares them, so
// "Pimenta Jalapeño" and "Pimenta Jalapeno" collide where that comparison ignores accents. A list
// longer than one statement's placeholders allow is compared in parts, every part with every
// other, so names far apart in the grid are found as well. Throws ErroRemoto.
void marcaConflitos(remoto::Conexao& c, const remoto::Colunas& item, std::vector<LinhaProduto>& ps, Resultado& r);

// Lower case, accents kept, as the store's titles.
QString titulo(const QString& nome);
// The category and subcategory address text: lower case, the accented letters plain, blanks kept.
QString urlCategoria(const QString& nome);
// The product address text: as urlCategoria, each blank a "-".
QString urlItem(const QString& nome);
// An amount in point form: "." removed, "," made ".".
QString formaPonto(const QString& valor);
// A grid's amount ("2,5", "1.234,50") as a number, for a number column; none for an empty cell
// (which such a column refuses rather than taking it for zero) or a text that is no number.
std::optional<Money> numeroDaTela(const QString& valor);

// Inserts the categories and subcategories the store lacks and writes the category ids into the
// subcategory list. A subcategory without its category's id goes with NULL where the store's
// column is a number that takes NULL; where it takes none it is named and not sent. Adds to `r`;
// throws nothing.
void publicaCategorias(remoto::Conexao& c, Listas& l, Resultado& r);

// How one photo goes up (the publishing screen passes enviaFoto with its upload host): returns
// an empty text when it was sent, else why not.
using EnviaFotoFn = std::function<QString(const QString& nomeArquivo)>;

// The publish, the sync and the clearing run one at a time per store database, whichever copy
// of the program starts them (remoto::VezDeAtualizar): a run started while another holds the
// turn sends nothing and comes back with `outraCopia`.
Resultado publica(remoto::Conexao& c, Listas& l, bool reenviaFotos, const EnviaFotoFn& envia);
Resultado sincroniza(remoto::Conexao& c, Listas& l);
// Deletes every row of sub, categoria, item and foto (one transaction).
Resultado limpaLoja(remoto::Conexao& c);

// The site data: the eleven boxes A1, a2, A3, A4, A5, A6, a7, A8, A9, A10, A11.
struct DadosSite {
    QString A1, a2, A3, A4, A5, A6, a7, A8, A9, A10, A11;
};
DadosSite leDadosSite();                  // S1..S11 of the settings record
void gravaDadosSiteLocal(const DadosSite& d);  // throws DbError
// Updates the config row "1"; a store without that row is a failure.
Resultado gravaDadosSiteRemoto(remoto::Conexao& c, const DadosSite& d);

// The store's orders.
struct PedidoLoja {
    QString data;     // dd/mm/yyyy
    QString cliente;  // the customer's name, or the id when none matches
    QString valor;    // ###,##0.00
    QString pedido;   // pedido_id
};
// Highest pedido_id first. Throws ErroRemoto (a failed read stops the listing). A store whose
// customers' table lacks the name (or is missing) lists the customer ids.
std::vector<PedidoLoja> listaPedidos(remoto::Conexao& c);
// Deletes exactly the listed orders (by id), in one transaction; returns how many went.
quint64 apagaPedidos(remoto::Conexao& c, const QStringList& ids);

inline const QString kLojaAtualizada = QStringLiteral("Loja atualizada.");
inline const QString kOutraCopiaNaLoja = QStringLiteral(
    "Outra cópia do programa está atualizando a loja virtual neste momento. Nada foi enviado: "
    "aguarde o fim daquela atualização e tente de novo.");
// The closing message of a run with failures.
QString mensagemFalhas(const QString& inicio, const Resultado& r);

}  // namespace cavoro::loja
