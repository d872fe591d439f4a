/* A C program built against an installed libetts.so: speaks one sentence
   from the data directory it is given and says how much it heard, and how
   many words its request record was told of. */
#include <stdio.h>
#include <string.h>

#include <etts.h>

static int heard(void *user, const short *samples, size_t count) {
    size_t *total = user;
    (void)samples;
    *total += count;
    return 0;
}

static void word(void *user, int kind, size_t start, size_t end, size_t sample) {
    size_t *words = user;
    (void)start;
    (void)end;
    (void)sample;
    if (kind == ETTS_EVENT_WORD) ++*words;
}

static size_t words;

static int counted(void *user, const short *samples, size_t count) {
    (void)user;
    (void)samples;
    return count == 0;
}

int main(int argc, char **argv) {
    char message[256];
    size_t total = 0;
    etts_request request;
    if (argc != 2) {
        fputs("usage: consumer DATADIR\n", stderr);
        return 2;
    }
    if (etts_open(argv[1], message, sizeof message) != ETTS_OK) {
        fprintf(stderr, "consumer: %s\n", message);
        return 1;
    }
    if (etts_speak("Tere, maailm!", 0, 0, heard, NULL, &total) != ETTS_OK || total == 0) {
        fputs("consumer: nothing spoken\n", stderr);
        return 1;
    }
    memset(&request, 0, sizeof request);
    request.size = sizeof request;
    request.text = "Tere, maailm!";
    request.audio = counted;
    request.event = word;
    request.user = &words;
    if (etts_speak_request(&request) != ETTS_OK || words != 2) {
        fputs("consumer: the words were not told\n", stderr);
        return 1;
    }
    printf("etts %s: %lu samples at %d Hz, %lu words\n", etts_version(), (unsigned long)total, etts_sample_rate(),
           (unsigned long)words);
    etts_close();
    return 0;
}
