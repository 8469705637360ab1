#pragma once
// The installation's settings of the remote databases: the one password of both databases, the
// app database's server, name and user, the app's web address and, optionally, the store
// database's server when it is not "mysql." + the store host (a store on a server of its own).
// Every value is kept sealed (guardasegredo) in the settings file, never shown or logged; the
// settings screen `loja_configuracao` edits them behind the administrator code.
#include "store/remoto.h"

#include <QString>
#include <optional>

namespace cavoro {

struct ConfigRemota {
    QString senha;
    QString appServidor;
    QString appBanco;
    QString appUsuario;
    QString appEndereco;
    QString lojaServidor;
};

ConfigRemota leConfigRemota();
// Throws DbError when the settings file cannot be written.
void gravaConfigRemota(const ConfigRemota& c);

// Where the store screens connect: server from the store host (x26) by the name rule (or the
// installation's store server), database and user the store database (x27). nullopt, with the
// message for the user in `motivo`, when something needed is not set or the host is not valid.
std::optional<remoto::Destino> destinoLoja(QString* motivo);
// Where the app form connects (the app database of the installation).
std::optional<remoto::Destino> destinoApp(QString* motivo);

inline const QString kSemSenhaRemota = QStringLiteral(
    "A senha do banco de dados remoto não está configurada: informe-a na configuração da loja virtual "
    "(botão \"Configurar\" do menu Loja Virtual, com o código do administrador).");
inline const QString kSemLoja = QStringLiteral(
    "A empresa não tem loja virtual configurada: informe o site e a base do site nas configurações da empresa.");
inline const QString kSemApp = QStringLiteral(
    "O banco de dados do aplicativo não está configurado: informe o servidor, o nome e o usuário na "
    "configuração da loja virtual (código do administrador).");

// Which remote database a message is about.
enum class BancoRemoto { Loja, App };
// "o banco de dados da loja virtual" / "o banco de dados do aplicativo".
QString nomeBanco(BancoRemoto b);

// Opens `c` on the store's or the app's database. A setting that is missing or a connection
// refused is told to the user (in Portuguese, the database named, the connector's reason below),
// the normal pointer back first; false then.
bool abreConexao(remoto::Conexao& c, BancoRemoto banco);

// The lost-connection rule: the connection is opened again (120 s to connect) and the user is told
// that the action stopped; what was confirmed before stays. `desfeita`, when given, says what the
// lost connection undid. Every remote screen calls it.
void recuperaConexaoPerdida(remoto::Conexao& c, const remoto::ErroRemoto& e, BancoRemoto banco,
                            const QString& desfeita = {});
QString mensagemConexaoPerdida(const remoto::ErroRemoto& e, BancoRemoto banco, const QString& desfeita = {});
// The message of a connection that could not be opened: what happened in Portuguese, the database
// and server named, then the connector's own text.
QString mensagemSemConexao(const remoto::ErroRemoto& e, BancoRemoto banco, const QString& servidor);

}  // namespace cavoro
