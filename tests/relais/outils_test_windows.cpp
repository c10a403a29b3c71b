// The Windows side of the relay tests' fixtures: a child process read line by line.
#include <windows.h>

#include <filesystem>
#include <thread>

#include "outils_test.hpp"

namespace vxg::test {

namespace {

// The bytes go through a u8string so that the path decodes them as UTF-8 and not in the system's
// code page.
std::wstring large(const std::string& texte) {
  return std::filesystem::path(std::u8string(texte.begin(), texte.end())).wstring();
}

// One argument as CommandLineToArgvW reads it back.
std::wstring argument(const std::wstring& a) {
  // An empty argument must still be quoted, or it would vanish from the command line and shift the
  // ones after it.
  if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos) return a;
  std::wstring r = L"\"";
  std::size_t barres = 0;
  for (wchar_t c : a) {
    if (c == L'\\') {
      ++barres;
      continue;
    }
    // Backslashes count as escapes only in front of a quote: one backslash then a quote becomes
    // three backslashes and the quote, while the one in a\b stays single.
    r.append(c == L'"' ? barres * 2 + 1 : barres, L'\\');
    barres = 0;
    r += c;
  }
  // Trailing backslashes are doubled because the closing quote follows them; otherwise the last
  // one would escape it.
  r.append(barres * 2, L'\\');
  return r + L"\"";
}

}  // namespace

Processus::Processus(const std::string& programme, const std::vector<std::string>& arguments,
                     const std::string& dossier) {
  SECURITY_ATTRIBUTES heritable{sizeof heritable, nullptr, TRUE};
  HANDLE lecture = nullptr, ecriture = nullptr;
  if (!CreatePipe(&lecture, &ecriture, &heritable, 0)) return;
  // Only the writing end may pass to the child, since CreateProcessW below hands over every
  // inheritable handle.
  SetHandleInformation(lecture, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW demarrage{};
  demarrage.cb = sizeof demarrage;
  demarrage.dwFlags = STARTF_USESTDHANDLES;
  demarrage.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  demarrage.hStdOutput = ecriture;
  demarrage.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  const std::wstring exe = large(programme);
  std::wstring ligne = argument(exe);
  for (const auto& a : arguments) ligne += L" " + argument(large(a));
  const std::wstring dans = large(dossier);
  PROCESS_INFORMATION info{};
  if (CreateProcessW(exe.c_str(), ligne.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     dossier.empty() ? nullptr : dans.c_str(), &demarrage, &info)) {
    CloseHandle(info.hThread);
    processus_ = info.hProcess;
    pid_ = static_cast<pid_t>(info.dwProcessId);
  }
  // With the parent's copy closed, the pipe breaks when the child ends, which is how ligne()
  // learns that no more output will come.
  CloseHandle(ecriture);
  sortie_ = lecture;
}

Processus::~Processus() {
  if (processus_ != nullptr) {
    TerminateProcess(processus_, 1);
    attendre();
  }
  if (sortie_ != nullptr) CloseHandle(sortie_);
}

std::optional<std::string> Processus::ligne(std::chrono::milliseconds delai) {
  auto limite = std::chrono::steady_clock::now() + delai;
  while (true) {
    auto fin = tampon_.find('\n');
    if (fin != std::string::npos) {
      std::string l = tampon_.substr(0, fin);
      tampon_.erase(0, fin + 1);
      if (!l.empty() && l.back() == '\r') l.pop_back();  // text-mode output ends lines with CRLF
      return l;
    }
    // Checked after the search of tampon_, so a line already received is returned even when the
    // delay is zero.
    if (std::chrono::steady_clock::now() >= limite) return std::nullopt;
    // Anonymous pipes cannot be waited on: look, then sleep a little.
    DWORD disponibles = 0;
    // This fails once the writing end is closed and the pipe is drained, ending the loop before
    // the deadline.
    if (!PeekNamedPipe(sortie_, nullptr, 0, nullptr, &disponibles, nullptr)) return std::nullopt;
    if (disponibles == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    char t[4096];
    DWORD n = 0;
    if (!ReadFile(sortie_, t, sizeof t, &n, nullptr) || n == 0) return std::nullopt;
    tampon_.append(t, n);
  }
}

// Closing and clearing the handle makes a second call return -1 at once, and keeps the destructor
// from ending or closing the process handle again.
int Processus::attendre() {
  if (processus_ == nullptr) return -1;
  DWORD code = 0;
  const bool fini = WaitForSingleObject(processus_, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(processus_, &code);
  CloseHandle(processus_);
  processus_ = nullptr;
  pid_ = -1;
  return fini ? static_cast<int>(code) : -1;
}

}  // namespace vxg::test
