// Undrassock: inverse average-interpolating pyramid transform (undoes Drassock).
#include "pyramid/average.hpp"
#include "pyramid/pyramid_gateway.hpp"

// Entry point of the MEX call: passes its outputs and inputs unchanged to pyramid_inverse_gateway,
// together with this transform's messages, the average rule's refinement step average_refine, and
// 531441 (3^12) as the size from which threads are used.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    // Each entry pairs an identifier under wavetide:Undrassock with the text shown to the caller;
    // braced initialisation fills them in the order PyramidMessages declares them.
    const PyramidMessages messages = {
        {"wavetide:Undrassock:inputCount", "Undrassock requires three input arguments."},
        {"wavetide:Undrassock:outputCount", "Undrassock requires one output argument."},
        {"wavetide:Undrassock:argumentClass", "Undrassock requires real full double arguments"},
        {"wavetide:Undrassock:notANumber", "Undrassock requires L to be a number, not empty or NaN"},
        {"wavetide:Undrassock:levelTooSmall", "In Undrassock: L must be >= 1"},
        {"wavetide:Undrassock:tooLarge", "Undrassock input is too large"},
        {"wavetide:Undrassock:incompatibleSize", "Input WC to Undrassock is of incompatible size"},
        {"wavetide:Undrassock:notANumber", "Undrassock requires D to be a number, not empty or NaN"},
        {"wavetide:Undrassock:outOfMemory", "Undrassock could not allocate its work memory"},
    };
    // Threads from 3^12: 0.75-0.77 of one thread from Octave (levels as rounds of one set of threads).
    pyramid_inverse_gateway(nlhs, plhs, nrhs, prhs, messages, average_refine, 531441);
}
