#pragma once
// Rules of the settings form that need no window: the document number, the next NFC-e number,
// the logo copy and the emptying of whole data files.
#include <QString>
#include <QStringList>
#include <optional>

namespace cavoro {

// A typed CNPJ or CPF in its written form: 14 digits as 00.000.000/0000-00, 11 as 000.000.000-00,
// "" stays "". Any other number of digits gives nullopt.
std::optional<QString> formataCnpjCpf(const QString& texto);

// The number the next NFC-e will take: the highest stored note number plus one, six digits;
// "000001" when there is none (or no notes file yet).
QString proximaNfce();

// The NFC-e series the tax authority takes: 0 to 889 (series of 890 on are not for NFC-e); an
// empty box counts as series 0.
bool serieNfceValida(const QString& serie);
inline const QString kMsgSerieNfce =
    QStringLiteral("A série da NFC-e deve ser um número de 0 a 889: a SEFAZ recusa a NFC-e nas séries de 890 em diante.");

// The technical-responsible CNPJ of the NFC-e settings: empty (the note goes without the group)
// or 14 digits with right check digits; the authority refuses a note that carries a wrong one
// (973). Punctuation is ignored.
bool cnpjResponsavelTecnicoValido(const QString& cnpj);
inline const QString kMsgCnpjResponsavel =
    QStringLiteral("O CNPJ do responsável técnico não é válido: confira os dígitos (a SEFAZ recusa a NFC-e com um CNPJ "
                   "errado nesse campo). Deixe em branco se o fornecedor do sistema não informou um.");

// The bank-slip service's address is https only: its requests carry the shop's token.
inline const QString kMsgEnderecoBoleto =
    QStringLiteral("O endereço do serviço de boleto bancário deve começar com https:// (conexão segura): o token da "
                   "empresa vai junto com cada pedido.");

// Largest logo file accepted, in bytes.
inline constexpr qint64 kTamanhoMaximoLogo = 1000000;

enum class ResultadoLogo { Gravado, Grande, Erro };
// Copies the chosen picture into the photos folder as "logotipo.jpg". The copy goes through a
// temporary name, so no other picture of the folder is ever overwritten; the old logo is replaced
// only once the copy is complete.
ResultadoLogo guardaLogo(const QString& origem);

// The data files a maintenance button empties, in order ("Command1", "Command2"...).
QStringList arquivosDaManutencao(const QString& botao);
// Empties table `cada` of every file of the list that exists, all files in one commit. Throws
// DbError naming the file that failed; every file then stays as it was.
void esvaziaArquivos(const QStringList& arquivos);

}  // namespace cavoro
