#include "platform/sys/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

BOOL StartDetachedProcess(const CString& program, const std::vector<CString>& arguments)
{
    // Everything the child needs is made before the fork.
    std::vector<std::string> texts;
    texts.push_back(program.ToUtf8());
    for (const CString& a : arguments)
        texts.push_back(a.ToUtf8());
    std::vector<char*> argv;
    for (std::string& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through the pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return FALSE;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return FALSE;
    }
    if (child == 0) {
        // The middle process only detaches: its child belongs to no one once it has gone.
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    int error = 0;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) { }
    close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0 ? TRUE : FALSE;
}
