/*
 * Passes the arguments to dispatch() and exits with its status.
 */
#include "dispatcher.h"

int main(int argc, char** argv)
{
    return dispatch(argc, argv);
}
