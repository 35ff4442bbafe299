// The program kivrano: the passport-photo station.
#include "app/station/station.h"

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    return 0;
}
