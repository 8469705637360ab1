#pragma once
// The one error path of the screens. A handler that reads or writes data files runs its body
// through `tenta` (or `comAmpulheta`, with the hourglass): a data or file error stops the body and
// is shown in one message form, the pointer comes back, and the handler carries on or leaves as
// the returned flag says. Whatever still escapes an event handler reaches the application's last
// resort (`Aplicacao`), which writes it to the program folder's log and shows it instead of
// ending the program.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace cavoro {

// The message form of a failed data or file operation: what could not be done (`falha`, may be
// empty) on the first line, the error's own text below it, exclamation icon, no title.
void mostraErro(const QString& falha, const QString& detalhe);
// The text of an exception (a DbError's message, what() of any other).
QString textoDoErro(const std::exception& e);

// Runs `corpo`; a data or file error it throws (DbError and every other std::runtime_error) puts
// the normal pointer back and is shown through mostraErro(falha, ...), a system error under
// kErroDoSistema when `falha` is empty; a record changed or deleted since its window loaded it
// (RegistroMudou) is shown by its own message alone. True when `corpo` ended without one.
bool tenta(const QString& falha, const std::function<void()>& corpo);
inline bool tenta(const std::function<void()>& corpo) { return tenta(QString(), corpo); }
// tenta with the hourglass while `corpo` runs; the normal pointer comes back in every case.
bool comAmpulheta(const QString& falha, const std::function<void()>& corpo);
inline bool comAmpulheta(const std::function<void()>& corpo) { return comAmpulheta(QString(), corpo); }

// The first line of a system error (a refused thread, lock or file call of the standard library)
// raised in a handler that names no failure of its own.
inline const QString kErroDoSistema = QStringLiteral(
    "A operação não pôde ser concluída: o sistema recusou um recurso (memória, arquivo ou processo). "
    "Tente de novo; se o erro continuar, feche e abra o programa.");

// The program folder's log, "cavoro.log": appends one line, "dd/mm/yyyy hh:mm:ss texto".
void registraNoLog(const QString& texto);
// The message of an error that no handler caught (shown after the error's text was logged).
inline const QString kErroInesperado = QStringLiteral(
    "Ocorreu um erro inesperado e a operação foi interrompida; o programa continua aberto.\n"
    "O erro foi anotado no arquivo cavoro.log da pasta do programa.");
// What the last resort does with an exception that escaped an event handler: the log gets where it
// happened (`onde`, the object that received the event) and the error's text; the user sees the text.
void trataErroNaoPrevisto(const QString& onde, const QString& texto);

// The program's application object: every event goes through the last resort.
class Aplicacao : public QApplication {
public:
    Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receptor, QEvent* evento) override;
};

}  // namespace cavoro
