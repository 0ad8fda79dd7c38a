% sabrevo as an Octave user calls it.
check_bits('empty', sabrevo(zeros(0, 0), zeros(0, 0)), 1);
check_bits('1 x 1', sabrevo(5, 7), [1 -7; -5 0]);
check_bits('2 x 2 with -0 where tr Q = 0', sabrevo([-2 3; 1 3], [3 -1; -3 -3]), [1 -0 -12; -1 25 0; -9 0 0]);
P = [2 1 0; 1 -1 3; 0 2 1];
check_bits('3 x 3', sabrevo(P, [1 0 2; 0 3 -1; 1 1 0]), [1 -4 2 5; -2 8 -7 0; -8 -4 0 0; 15 0 0 0]);
check_bits('Q = 0', sabrevo(P, zeros(3)), [1 -0 -0 -0; -2 -0 -0 0; -8 -0 0 0; 15 0 0 0]);
check_bits('complex input read as its real part', sabrevo(P + 2i, eye(3)), sabrevo(P, eye(3)));
check_bits('extra columns and entries are not read', sabrevo([P [7; 7; 7]], [eye(3) [9; 9; 9]]), sabrevo(P, eye(3)));
check_nan('Q missing', sabrevo(P), 4, 4);
check_nan('Q too short', sabrevo(P, [1 2 3]), 4, 4);
check_nan('single P', sabrevo(single(P), eye(3)), 4, 4);
check_nan('sparse Q', sabrevo(P, speye(3)), 4, 4);
check_bits('no input', sabrevo(), zeros(0, 0));
finish_checks('sabrevo');
