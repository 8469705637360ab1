#pragma once
// Service orders without any widget: the save (one transaction, the number taken inside it), the
// load of an order, its totals, the list of orders with its sums, the deletion, the statuses, the
// look-ups the editor makes (client by phone or CPF, items and prices, serial number) and the site
// update. The forms of service_orders/ move these values between their controls.
#include "common/cadastro.h"
#include "common/carimbo.h"
#include "common/db.h"
#include "common/money.h"
#include "common/paginas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cavoro::os {

// The status that makes an order's product lines count against stock.
inline const QString kFechada = QStringLiteral("Fechada");
inline const QString kProduto = QStringLiteral("P");
inline const QString kServico = QStringLiteral("S");

inline const QString kMsgSucesso = QStringLiteral("Operação realizada com sucesso.");
inline const QString kMsgStatusVazio = QStringLiteral("O campo [Status], não pode ficar em branco.");
// The same when no status exists yet (a fresh folder): where to create one.
inline const QString kMsgSemStatus =
    kMsgStatusVazio + QStringLiteral(" Ainda não há nenhum status cadastrado: crie um com o botão \"Status\" "
                                     "(aba 04- Fechamento), por exemplo \"Aberta\", e escolha-o aqui.");
inline const QString kMsgNomeVazio = QStringLiteral("O campo [Nome], não pode ficar em branco.");
inline const QString kPerguntaLimpar = QStringLiteral("Deseja limpar a tela para uma nova ordem de serviço?");
inline const QString kMsgFoneVazio = QStringLiteral("Para pesquisar digite o número do telefone antes.");
inline const QString kMsgCpfVazio = QStringLiteral("Para pesquisar digite o CPF antes.");
inline const QString kMsgSemLista =
    QStringLiteral("Clique em ver produtos ou serviços, selecione o mesmo para  depois  lançar.");
inline const QString kPerguntaLanca = QStringLiteral("Confirma lançamento?");
inline const QString kMsgSemItem = QStringLiteral("Selecione a peça/serviço antes.");
inline const QString kMsgNumeroInvalido =
    QStringLiteral("A quantidade e o valor devem ser números, verifique.");
inline const QString kMsgDescontoAcima =
    QStringLiteral("O desconto não pode ser maior que o subtotal, verifique.");
inline const QString kMsgMesmoSerial = QStringLiteral("Ordem de Serviço com o mesmo serial: ");
inline const QString kMsgNaoLocalizada = QStringLiteral("Ordem de Serviço não localizada.");
inline const QString kMsgGraveAntes = QStringLiteral("Grave a  Ordem de Serviço antes.");
inline const QString kMsgAtualizado = QStringLiteral("Atualizado com sucesso. ");
inline const QString kPerguntaContasAbertas =
    QStringLiteral("Deseja excluir também as contas a receber em aberto desta ordem de serviço?");
inline const QString kModoNenhum = QStringLiteral("Descritivo");
inline const QString kModoProduto = QStringLiteral("Descritivo produto");
inline const QString kModoServico = QStringLiteral("Descritivo serviço");

// --- the order

// One item line as the editor's grid holds it ("Qtda", "Código", "Descritivo", "Valor",
// "Sub total", "T").
struct LinhaOS {
    QString qtda;
    QString codigo;
    QString descricao;
    QString valor;
    QString subtotal;
    QString tp;
    QString unitario;  // the unit value as stored, for a loaded line ("": valor)
};

// The header columns in the order the save writes them.
const QStringList& colunasCabecalho();

// Saves an order: with an empty `nr` the next number is taken. Header columns come from
// `cabecalho` (column, text as the control shows it; the dates "dd/mm/yyyy", s20 and s21 left unset
// when empty); one row per line, or one header-only row for an order without lines. The old rows
// of the number are replaced in one BEGIN IMMEDIATE transaction: a failure leaves them whole and
// two copies of the program never take one number. A stored order (`nr` given) is replaced only
// while it is still stored as `carregada` stamped it (RegistroMudou otherwise, nothing written);
// `carregada`, when given, then stamps the order as saved. Returns the number; throws DbError.
QString gravaOrdem(const QString& nr, const Fields& cabecalho, const std::vector<LinhaOS>& linhas,
                   Carimbo* carregada = nullptr);

// A stored order: the header (its first row) and its lines as the editor shows them after a load
// (money "###,###.00", the line total recomputed).
struct OrdemLida {
    Row cabecalho;
    std::vector<LinhaOS> linhas;
    Carimbo carimbo;  // the order's rows as read
};
std::optional<OrdemLida> leOrdem(const QString& cd);

// The save's checks in their order: an empty status is refused first (the closing tab), then an
// empty client name.
enum class Recusa { Nenhuma, Status, Nome };
Recusa confereGravacao(const QString& status, const QString& nome);

// The open receivables an order's payment left (its number in A3, "Serviço - " + number in A11).
int contasAbertas(const QString& cd);
// Deletes every row of the order and, with `comContasAbertas`, its open receivables, in one unit
// of work; its payments, its cash-book postings and its settled receivables stay. An order no
// longer stored (deleted elsewhere since it was listed) is RegistroMudou, nothing deleted. This
// program's windows showing the order are told after the commit. Returns how many order rows went.
// `listada`: the order as the list showed it (its stamp); changed since, nothing is deleted.
qint64 apagaOrdem(const Carimbo& listada, bool comContasAbertas = false);

// --- totals

// The five total boxes.
struct Totais {
    QString VV1 = QStringLiteral("0,00");  // products
    QString VV2 = QStringLiteral("0,00");  // services
    QString VV3 = QStringLiteral("0,00");  // subtotal
    QString VV4 = QStringLiteral("0,00");  // discount
    QString VV5 = QStringLiteral("0,00");  // total
};

// A line as the item entry adds it: quantity (empty is 1) times unit price; nullopt when either
// is not a number.
std::optional<LinhaOS> novaLinha(const QString& qtda, const QString& codigo, const QString& descricao,
                                 const QString& valor, const QString& tp);
// A line added to or removed from the grid: its kind's total moves by its subtotal, the discount
// goes back to 0 and the subtotal and total follow.
void somaLinha(Totais& t, const LinhaOS& l);
void tiraLinha(Totais& t, const LinhaOS& l);
// The discount box left: empty becomes "0,00"; the total is the subtotal less the discount, also
// when the discount is 0. The refusal's message (nothing changed) when the discount is not a
// number or is above the subtotal (an order is never worth less than nothing); "" when applied.
QString aplicaDesconto(Totais& t);

// --- the list

struct LinhaLista {
    QString data;  // dd/mm/yyyy
    QString cliente;
    QString status;
    QString cd;
    Carimbo carimbo;  // every row of the order as listed
};
struct Lista {
    std::vector<LinhaLista> linhas;
    Money produtos;  // sum of vv1
    Money servicos;  // sum of vv2
    Money total;     // sum of vv5
};
// One line per order, oldest date first, then by number.
Lista listaPeriodo(const QDate& de, const QDate& ate);

// The searches of the list screen, which can hold the whole history: the condition the order rows
// meet, and the name of their bottom line among the kept figures.
struct BuscaDeOrdens {
    QString onde;
    Params valores;
    QString chave;
};
BuscaDeOrdens buscaPeriodo(const QDate& de, const QDate& ate);
BuscaDeOrdens buscaStatus(const QDate& de, const QDate& ate, const QString& status);
BuscaDeOrdens buscaCliente(const QString& parte);  // the name contains the text (a literal)
BuscaDeOrdens buscaTodas();
// Its orders read a page at a time, one line per order, as listaPeriodo orders them.
LeitorPaginado leitorDe(const BuscaDeOrdens& b);
LinhaLista linhaDe(const Row& r);
// The stamps of the orders a list page shows, in the order of `codigos`.
std::vector<Carimbo> carimbos(const QStringList& codigos);
// Its bottom line from one aggregate over the file: the orders and their sums.
struct Resumo {
    qint64 ordens = 0;
    Money produtos, servicos, total;
};
Resumo resumoDe(const BuscaDeOrdens& b);

// --- statuses

QStringList statuses();
// The same with each row's stamp: the register's list.
std::vector<Nomeado> statusesListados();
// Adds a status unless one of that name exists (letter case ignored). False when it existed.
bool gravaStatus(const QString& nome);
// Deletes the status a list showed, only while its row is still stored so (else RegistroMudou,
// nothing deleted).
void apagaStatus(const Carimbo& listado);

// --- look-ups of the editor

// The first client whose column (a3, a4 or a14) equals the text.
std::optional<Row> clientePor(const QString& coluna, const QString& valor);
// A client by code: the row `linha` the picker listed (an older file may hold one code on two
// clients), else the first row of the code.
std::optional<Row> clienteDeCodigo(const QString& cd, qint64 linha = 0);
// The names the item box lists: every product name in the order of the internal codes, or every
// service name in name order.
QStringList nomesProdutos();
QStringList nomesServicos();
// The price and code of the first product or service of that name.
struct Preco {
    QString valor;
    QString codigo;
};
std::optional<Preco> precoProduto(const QString& nome);
std::optional<Preco> precoServico(const QString& nome);
// The number of the first order with that serial number; "" when none.
QString ordemComSerial(const QString& serial);

// --- site update

// The request address: base + "grava_os.php?nome=..&email=..&nr=..", each value percent-encoded.
QString urlAtualizaSite(const QString& base, const QString& nome, const QString& email, const QString& nr);
// Sends the update to the configured address; the message to show ("Atualizado com sucesso. " only
// for a 2xx reply).
QString atualizaSite(const QString& nome, const QString& email, const QString& nr);

}  // namespace cavoro::os
