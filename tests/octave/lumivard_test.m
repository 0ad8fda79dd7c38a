% lumivard as an Octave user calls it.
check_bits('empty', lumivard(zeros(0, 0), zeros(0, 1)), 0);
check_bits('1 x 1', lumivard(3, -4), [0 -4; 3 0]);
T = lumivard([-1 0.5; 0.5 -1], [-0.5 0.5]);
check_bits('2 x 2 with +0 sums', T, [0 0 0.5; -2 0 0; 2.5 0 0]);
check_bits('3 x 3', lumivard([1 2 0; 0 1 1; 1 0 2], [1 -1 2]), ...
           [0 2 6 8; 4 8 30 0; 6 24 0 0; 16 0 0 0]);
check_bits('complex input read as its real part', ...
           lumivard([1 2 0; 0 1 1; 1 0 2] + 5i, [1 -1 2]), lumivard([1 2 0; 0 1 1; 1 0 2], [1 -1 2]));
check_bits('extra columns and entries are not read', ...
           lumivard([1 2 0 7; 0 1 1 7; 1 0 2 7], [1 -1 2 9]), lumivard([1 2 0; 0 1 1; 1 0 2], [1 -1 2]));
check_nan('b missing', lumivard([1 2; 3 4]), 3, 3);
check_nan('b too short', lumivard([1 2; 3 4], 1), 3, 3);
check_nan('single A', lumivard(single([1 2; 3 4]), [1 2]), 3, 3);
check_nan('sparse b', lumivard([1 2; 3 4], sparse([1 2])), 3, 3);
check_nan('integer b', lumivard([1 2; 3 4], int32([1 2])), 3, 3);
x = lumivard();
check_bits('no input', x, zeros(0, 0));
finish_checks('lumivard');
