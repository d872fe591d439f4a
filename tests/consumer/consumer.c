/* A C program built against an installed libetts.so: speaks one sentence
   from the data directory it is given and says how much it heard. */
#include <stdio.h>
#include <string.h>

#include <etts.h>

static int heard(void *user, const short *samples, size_t count) {
    size_t *total = user;
    (void)samples;
    *total += count;
    return 0;
}

int main(int argc, char **argv) {
    char message[256];
    size_t total = 0;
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
    printf("etts %s: %lu samples at %d Hz\n", etts_version(), (unsigned long)total, etts_sample_rate());
    etts_close();
    return 0;
}
