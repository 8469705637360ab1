#pragma once
// The ordering app's rules, without windows: its users, the catalogue and clients uploaded for it,
// its orders listed by day and turned into an unsaved order of the order editor, and the deletion
// of an app order. Every statement is limited to the company's app account id (`IDAGE`), bound.
// Remote failures throw remoto::ErroRemoto; the uploads and the deletion are one remote
// transaction each, so a failure leaves what the app had before.
#include "orders/pedido_regras.h"
#include "store/remoto.h"

#include <QDate>
#include <QString>
#include <stdexcept>
#include <vector>

namespace cavoro::app {

// --- users (`colaborador`)
struct Usuario {
    QString nome;  // C3
    QString id;
};
// The account's users in the order the database gives them.
std::vector<Usuario> listaUsuarios(remoto::Conexao& c, const QString& idage);
// Inserts IDAGE, c3 = nome, c4 = senha, c1 = nome. The password stays as the app reads it.
void adicionaUsuario(remoto::Conexao& c, const QString& idage, const QString& nome, const QString& senha);
// Deletes the user of this account with this id; the number of rows it deleted.
quint64 apagaUsuario(remoto::Conexao& c, const QString& idage, const QString& id);

// --- catalogue and clients
struct Produto {
    QString codigo, produto, estoque, valor1, valor2;  // the grid's five columns
};
struct Cliente {
    QString nome, telefone, endereco, codigo, documento;  // the grid's five columns
};
// The products marked exactly "Sim", by name, with the full stock rule. Throws DbError.
std::vector<Produto> listaProdutos();
// Every client, newest code first; the code in five digits at least, the CNPJ or else the CPF.
std::vector<Cliente> listaClientes();

// An upload of an empty list is refused before anything is sent.
class ListaVazia : public std::runtime_error {
public:
    ListaVazia() : std::runtime_error("lista vazia") {}
};
inline const QString kOutraCopiaNoApp = QStringLiteral(
    "Outra cópia do programa está atualizando o aplicativo neste momento. Nada foi enviado: "
    "aguarde o fim daquela atualização e tente de novo.");
inline const QString kListaVazia =
    QStringLiteral("A lista está vazia: clique em \"Mostrar\" antes de atualizar o aplicativo.");

// A failed upload: the message names the row that failed; `listaAnteriorMantida` says whether the
// app still has its previous list (only transactional tables undo the deletion of the old rows).
class ErroEnvio : public remoto::ErroRemoto {
public:
    ErroEnvio(const remoto::ErroRemoto& e, const QString& linha, bool mantida)
        : remoto::ErroRemoto(linha.isEmpty() ? remoto::descreve(e) : linha + QStringLiteral(": ") + remoto::descreve(e), e.codigo,
                             e.conexaoPerdida, e.encerraTransacao),
          listaAnteriorMantida(mantida) {}
    bool listaAnteriorMantida;
};
// What a failed upload of `oque` ("Os produtos", "Os clientes") means for the app's list; the
// error's own text (the row named) goes below it.
QString mensagemEnvioFalhou(const QString& oque, const ErroEnvio& e);

// Replaces the account's rows of `produto` / `contato` by the list, in one remote transaction:
// on transactional tables a failure anywhere leaves the previous rows whole. One upload at a time
// per app database, whichever copy of the program runs it. Throws ListaVazia, ErroEnvio or
// remoto::OutraCopiaAtualizando (another copy is uploading: nothing sent, kOutraCopiaNoApp).
void enviaProdutos(remoto::Conexao& c, const QString& idage, const std::vector<Produto>& ps);
void enviaClientes(remoto::Conexao& c, const QString& idage, const std::vector<Cliente>& cs);

// --- orders
struct Pedido {
    QString nros, telefone, usuario, valor, nome, data, obs, pagamento, documento, endereco, numero, cidade, email;
    QStringList colunas() const;  // the list's 13 columns
};
// The account's orders whose day lies from `inicio` to `fim` (calendar days; an invalid date
// limits nothing on its side), highest number first; the period is part of the query. `data` is
// read as a date whether the app stores a date or a "dd/mm/yyyy" (or ISO) text; a `data` that is
// no date is listed.
std::vector<Pedido> listaPedidos(remoto::Conexao& c, const QString& idage, const QDate& inicio, const QDate& fim);

// An app order that cannot become a local order (a line without quantity or price); the message
// names the order and the line.
class PedidoInvalido : public std::runtime_error {
public:
    explicit PedidoInvalido(const QString& m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};
// The app order as an unsaved order of the order editor: status "01- Emitido", the client's
// fields, the origin text and its lines (numbers read by their database types, the line total the
// exact product); texts cut to what the local order file keeps. Throws PedidoInvalido for a line
// whose quantity or price is Null or no number.
pedidos::Pedido paraEditor(remoto::Conexao& c, const QString& idage, const Pedido& p);
// The local orders already made from this app order (same origin text), by number. Throws DbError.
QStringList pedidosGerados(const QString& nros);
// The number as the delete looks for it: fewer than four digits get leading zeros ("12": "0012").
QString numeroPedido(const QString& texto);
// Deletes the order's lines and its header in one remote transaction; the number of headers gone.
quint64 apagaPedido(remoto::Conexao& c, const QString& idage, const QString& nros);

inline const QString kOrigem = QStringLiteral("Pedido emitido pela internet: ");
// The longest text a text column of the local order files keeps.
constexpr int kTamanhoTexto = 255;

}  // namespace cavoro::app
