#pragma once

#include "engine/navigation/AvoidanceQuality.h"

namespace Velmor {

// How one crowd agent moves. Lengths in metres, speeds in metres per second.
struct NavAgentParams {
    float radius = 0.4f;
    float height = 2.0f;
    float speed = 3.5f;          // top speed [>= 0]
    float acceleration = 20.0f;  // how fast it reaches top speed or stops [> 0]
    // Within this length of path from the destination the agent is placed on
    // it and stops; 0 walks all the way.
    float stoppingDistance = 0.0f;
    // Steering round other agents; Crowd::Sampling says what each quality costs.
    AvoidanceQuality avoidance = AvoidanceQuality::High;
    // Push away from nearby agents; 0 turns it off. Pushing also keeps an agent
    // from reaching a destination near a standing one, so it is off by default.
    float separationWeight = 0.0f;
};

}  // namespace Velmor
