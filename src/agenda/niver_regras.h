#pragma once
// The birthday list and the greetings, without any window: the clients born on a day and month,
// one client's greeting data, the e-mail text and the click-to-chat address of the greeting.
#include "common/carimbo.h"

#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

namespace cavoro::niver {

inline const QString kAssunto = QStringLiteral("Feliz Aniversario");
inline const QString kFrase = QStringLiteral(
    "Que a alegria da celebração do seu aniversario se faça presente em todos os dias do seu novo ano! Parabens!");
inline const QString kMsgSemTelefone = QStringLiteral("O telefone do cliente não tem números, verifique.");

struct Aniversariante {
    QString cd;
    QString diaMes;  // d "/" m
    QString nome;
    // The client's row as listed: an older file may hold its code on another client too.
    Carimbo carimbo = {};
};
// The clients whose `d` and `m` are the two-digit texts given, in table order.
std::vector<Aniversariante> doDia(const QString& d, const QString& m);

struct Saudacao {
    QString nome;   // a1
    QString fone;   // a16 followed directly by a3 (a3 alone when it begins with "+")
    QString email;  // a5
    QString d, m;
};
// The greeting data of a client (its row `linha` when given, as the list showed it; else the first
// row of the code), nullopt when the code is not stored.
std::optional<Saudacao> cliente(const QString& cd, qint64 linha = 0);

// The e-mail's message: an empty first line, "Aos cuidados de: ", the name, three blanks, the
// sentence, lines joined by CR LF.
QString textoEmail(const QString& nome);
// The phone as the greeting screen shows it once cleaned: without blanks and "-".
QString limpaFone(const QString& fone);
// The phone's digits without leading zeros ("" when it has none).
QString digitosFone(const QString& fone);
// base (a "/" at its end or not) + "/send?phone=55<digits>&text=<greeting>", every value
// percent-encoded in UTF-8; a phone written with "+" carries its own country code ("+55 11 ..."),
// so its digits go as they are, without another 55. An empty address when the phone holds no
// digit.
QUrl endereco(const QString& base, const QString& fone);

}  // namespace cavoro::niver
