// The game's 34 sound-effect files under data/audio/, in load order: the cues name
// their samples by place in this list.
#pragma once

constexpr int kEffectFileCount = 34;

inline constexpr const char* kEffectFiles[kEffectFileCount] = {
    "monkeya.wav",
    "monkeyd.wav",
    "monkeyb.wav",
    "ballbat1.ogg",
    "ballbat2.ogg",
    "ballbat3.ogg",
    "ballbatlow_2.ogg",
    "ballbatlow_3.ogg",
    "ballbatlow1.ogg",
    "ballbatmedium1.ogg",
    "ballbatmedium2.ogg",
    "ballbatmedium3.ogg",
    "ballbatheavy1.ogg",
    "ballbatheavy2.ogg",
    "ballbatheavy3.ogg",
    "fruit_1.ogg",
    "fruit_2.ogg",
    "fruit_3.ogg",
    "cassecaisse1.ogg",
    "cassecaisse2.ogg",
    "ballinaimant.ogg",
    "shoot.ogg",
    "larger.ogg",
    "lower.ogg",
    "extralife.ogg",
    "cassecaissemetal1.ogg",
    "cassecaissemetal2.ogg",
    "cassecaissemetal3.ogg",
    "caissewood1.ogg",
    "caissewood2.ogg",
    "caissewood3.ogg",
    "spaceinv.ogg",
    "wall.ogg",
    "wall2.ogg",
};
