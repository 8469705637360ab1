#pragma once
// Postal-code (CEP) lookup: asks the postal-code web service for the address of a CEP and fills
// the street, district, city and state boxes of a form from its XML reply. Used by the client
// editor and by the sale's delivery form. Any failure (no connection, an error status, a reply
// that is not XML, a service that does not answer in time) changes nothing and shows nothing.
#include <QByteArray>
#include <QString>
#include <optional>

class QLineEdit;
class QWidget;

namespace cavoro {

// The base address of the postal-code service, ending in "/": the address setting "cep" of the
// settings (settings/configuracoes.h), kEnderecoCepPadrao until the shop changes it.
inline const QString kEnderecoCepPadrao = QStringLiteral("http://cep.republicavirtual.com.br/");
QString enderecoServicoCep();
// Defines the service address in memory ("" gives the setting back).
void defineEnderecoServicoCep(const QString& base);

// Time limits of the request, in milliseconds: a service that hangs never freezes the form longer.
struct LimitesCep {
    long conexaoMs = 5000;
    long totalMs = 10000;
};
LimitesCep limitesCep();
void defineLimitesCep(const LimitesCep& l);

// The four parts of an address that a reply may carry; a part the reply lacks (or leaves empty)
// stays unset, so its box keeps its text.
struct EnderecoCep {
    std::optional<QString> logradouro;
    std::optional<QString> bairro;
    std::optional<QString> cidade;
    std::optional<QString> uf;
    QString erro;  // the request failed (no reply, or a failing status): the message to show
};

// The request address: base + "web_cep.php?cep=" + the CEP as typed (percent-encoded) + "&formato=xml".
QString urlConsultaCep(const QString& cep);

// Reads a reply: the children of the root element named exactly logradouro, bairro, cidade and uf,
// each giving the text of its first child, upper-cased; a later element of the same name wins.
// No network access, no DTD, no entity substitution, nothing external read; a reply larger than
// kTamanhoMaximoCep or not well-formed gives an empty result. `charset` is the reply's declared
// charset, used when the document names none.
inline constexpr qsizetype kTamanhoMaximoCep = 256 * 1024;
EnderecoCep interpretaRespostaCep(const QByteArray& corpo, const QByteArray& charset = {});

// The request and the reading of its reply; an empty result on any failure, with the message of a
// failed request in `erro`.
EnderecoCep consultaCep(const QString& cep);

// The boxes of a form that the lookup reads and fills.
struct CaixasCep {
    QLineEdit* cep;
    QLineEdit* rua;
    QLineEdit* bairro;
    QLineEdit* cidade;
    QLineEdit* uf;
};

// Writes the parts that a result carries into their boxes (the state cut to the box's length).
void preencheCep(const CaixasCep& caixas, const EnderecoCep& e);

// The postal-code button: asks "Busca CEP, você está conectado a internet?"; on Yes shows the
// hourglass, looks the CEP up, fills the boxes, puts the pointer back and the focus in the street;
// a failed request is told (the service named, the reason below).
void buscaCep(const CaixasCep& caixas);

}  // namespace cavoro
